// Listing the prop templates of 3 themes x 24 props at start-up: without loading them (the game's way)
// against loading every one at once, one run each on the test device. The ratio is printed (target: at
// most 1/10). Each prop is a textured cylinder and box with a 128 x 128 texture of its own.
#include "Engine/App/App/appDefaultRoots.h"
#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/Core/Env/envEnvironment.h"
#include "Engine/Graphics/G2d/g2dPackage.h"
#include "Engine/Platform/Font/plFreeTypeFonts.h"
#include "Engine/Platform/Graphics/plFakeD3d.h"
#include "Engine/Platform/Os/plIniReader.h"
#include "Engine/Platform/Os/plKeyValueStore.h"
#include "Engine/Platform/Os/plSystemFolders.h"
#include "Engine/Platform/Os/plTimeSource.h"
#include "Engine/Platform/plServices.h"
#include "Source/Settings/coPaths.h"
#include "Source/World/coPropTemplateList.h"
#include "Tools/Image/toolPngWriter.h"
#include "Tools/Model/toolModelWriter.h"
#include "Tools/World/toolPropWriter.h"
#include "benchReport.h"
#include "tests/Engine/Graphics/G3d/g3dTestScreen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kThemes = 3;
// 3 themes of 24 props give 72 props, each with its own model, texture and definition.
constexpr int kProps = 24;

void MakeInstallation(const fs::path& base) {
    for (const char* folder : {"Tracks", "Environments", "Data/GUI", "Data/Text/Eng", "Data/Voice/Eng",
                               "Data/Effects", "Data/Missions", "Data/Video", "Data/Music", "Data/Geom"})
        fs::create_directories(base / folder);
    // Each prop with a texture of its own, as shipped props have.
    toolImage skin{128, 128, 3, std::vector<u8>(128 * 128 * 3, 120)};
    for (int t = 0; t < kThemes; ++t) {
        const fs::path theme = base / "Themes" / ("Theme" + std::to_string(t));
        for (const char* folder : {"Data", "Model", "Texture"})
            fs::create_directories(theme / folder);
        for (int p = 0; p < kProps; ++p) {
            const std::string name = "prop" + std::to_string(p);
            // The first byte takes t * kProps + p, from 0 to 71, so no two of the 72 textures are
            // the same file; 71 fits in a u8.
            skin.pixels[0] = static_cast<u8>(t * kProps + p);
            toolWritePng((theme / "Texture" / (name + ".png")).string(), skin);
            toolModelMaterial material;
            material.textures = {name + ".png"};
            toolWriteStaticModel(
                (theme / "Model" / (name + ".mx")).string(),
                {toolMakeCylinder(0.5f, 2.0f, 24, material), toolMakeBox({1, 0.2f, 1}, {0, 2, 0}, material)});
            toolPropDefinition prop;
            prop.model = name + ".mx";
            toolWritePropDefinition((theme / "Data" / (name + ".prd")).string(), prop);
        }
    }
    // The basic strings are written as in an installation, into an emptied file, under the ids the
    // paths code is given.
    std::ofstream(base / "basicstr.tsf", std::ios::binary).close();
    fsLocator locator;
    fsLocatorFromNativePath((base / "basicstr.tsf").c_str(), locator);
    gfTextSet set(locator, gfTextSetNumber, false);
    const std::pair<u32, const char*> texts[] = {{0, "Loopvane"}, {1, "Loopvane"}, {2, "loopvane.ini"},
                                                 {3, "HDRoot"},   {4, "Software"}, {5, "Loopvane"},
                                                 {6, "HDRoot"},   {7, "Language"}, {28, "Language"}};
    for (const auto& [id, text] : texts)
        set.SetText(id, envString(text));
}

// The installation, the game's roots over it and the test device with the managers started.
class Scene {
  public:
    // m_root is declared before m_store and m_ini, so it is set up first; both of them are built
    // from it in this initialiser list.
    Scene()
        : m_root(fs::temp_directory_path() / ("bench-proptemplates-" + std::to_string(getpid()))),
          m_store((m_root / "config").string()), m_ini((m_root / "install").string()) {
        MakeInstallation(m_root / "install");
        fs::create_directories(m_root / "user");
        m_folders.programPath = (m_root / "install" / "loopvane").string();
        m_folders.commonAppDataFolder = (m_root / "user").string();
        // The services go in before envInit and the roots, which come before coPaths::Init; the
        // graphics start last, over the finished roots.
        plInstallServices({.time = &m_time,
                           .keyValueStore = &m_store,
                           .iniReader = &m_ini,
                           .folders = &m_folders,
                           .d3d = &m_d3d,
                           .fonts = &m_fonts});
        envInit();
        dbgSetLogSink([](const std::string&) {});
        fsResetRootTable();
        appInitDefaultRoots("LOOPVANE");
        coPaths::LoadBasicStrings();
        coPaths::Init();
        g2dInitialize();
        g3dStartTestScreen(640, 480);
    }
    // The templates are deleted first, before the test screen and the 2D package are stopped; the
    // rest is undone in the reverse order of the constructor.
    ~Scene() {
        coPropTemplateList::DeleteAll();
        g3dStopTestScreen();
        g2dShutdown();
        dbgSetLogSink({});
        envShutdown();
        fsResetRootTable();
        plInstallServices({});
        fs::remove_all(m_root);
    }
    // Empties the fake device's log, so that each Build starts with an empty log.
    void ClearLog() { m_d3d.GetLog().clear(); }

  private:
    fs::path m_root;
    plTestTimeSource m_time;
    plFakeD3d m_d3d;
    plFreeTypeFonts m_fonts;
    plKeyValueStore m_store;
    plIniReader m_ini;
    plTestSystemFolders m_folders;
};

Scene* g_scene = nullptr;

// Timing pauses round DeleteAll and ClearLog, so only Build itself is measured; each run then
// starts with no templates.
void Build(benchmark::State& state, bool loadNow) {
    for (auto _ : state) {
        coPropTemplateList::Build(loadNow);
        state.PauseTiming();
        coPropTemplateList::DeleteAll();
        g_scene->ClearLog();
        state.ResumeTiming();
    }
}

void BM_BuildListing(benchmark::State& state) {
    Build(state, false);
}
// Iterations(1) gives the name the suffix "/iterations:1", which main looks up in the report.
BENCHMARK(BM_BuildListing)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildLoadingAll(benchmark::State& state) {
    Build(state, true);
}
BENCHMARK(BM_BuildLoadingAll)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Scene scene;
    g_scene = &scene;
    return benchRunAndPrint(argc, argv, [](const benchReport& report) {
        const benchReport::Figures* listing = report.Find("BM_BuildListing/iterations:1");
        const benchReport::Figures* loading = report.Find("BM_BuildLoadingAll/iterations:1");
        // The ratio is printed as 1/x: a listing of 2 ms against loading of 30 ms gives 1/15.0,
        // within the target of 1/10.
        if (listing && loading && loading->seconds > 0.0)
            std::printf(
                "Build(false) %.3f ms / Build(true) %.3f ms over %d x %d props = 1/%.1f (target: at most "
                "1/10)\n",
                listing->seconds * 1e3, loading->seconds * 1e3, kThemes, kProps,
                loading->seconds / listing->seconds);
    });
}
