// Loading a prop kind's model, animations, particle templates and sounds, and giving them back.
#include "Source/World/coPropTemplate.h"
#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Fs/fsTestFolder.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Audio/Sn/snSoundManager.h"
#include "Engine/Audio/Sn/snWaveBuilder.h"
#include "Engine/Graphics/G2d/g2dImageBuilder.h"
#include "Engine/Graphics/G3d/g3dMaterial.h"
#include "Engine/Graphics/May/mayModelBytes.h"
#include "Engine/Graphics/Sc/scParticleGeneratorTemplate.h"
#include "Engine/Graphics/Sc/scParticleTemplateBytes.h"
#include "Source/Scene/coTextureCache.h"
#include "Source/Settings/coPaths.h"
#include "coPropTestBytes.h"
#include "coWorldTestSupport.h"

#include <filesystem>
#include <tuple>

namespace {

using Body = coPropBytes;

// Writes an event record: IDLE has no leading play count, other ids do. The second name is always
// empty, speed 1.0 comes only from version 1, and items, already holding their own counts, are
// appended raw.
std::string Event(const char* id, u16 version, i32 playCount, const std::string& items) {
    Body body;
    if (std::string(id) != "IDLE")
        body.I32(playCount);
    body.Wide("spin.anx").Wide("");
    if (version >= 1)
        body.F({1.0f});
    return coPropChunk(id, body.Text(items).Str(), version);
}

// A count byte, then one particle per key: file, empty node, the key index and seven floats, the
// four of version 2 plus the version 3 direction. More than 255 keys would wrap the count.
std::string Particles(std::initializer_list<i16> keys) {
    Body body;
    body.U8(u8(keys.size()));
    for (i16 key : keys)
        body.Wide("spark.tpr").Narrow("").I16(key).F({1, 0, 0, 0, 0, 0, 1});
    return body.Str();
}

// A count byte, then one sound per key in the version 5 layout: loop byte 1, volume and pitch 1,
// distances 5 and 50.
std::string Sounds(std::initializer_list<i16> keys) {
    Body body;
    body.U8(u8(keys.size()));
    for (i16 key : keys)
        body.Wide("hum.wav").Narrow("").I16(key).U8(1).F({1, 1, 5, 50});
    return body.Str();
}

class coPropTemplateTest : public coWorldDeviceTest {
  protected:
    // Text and effect roots point into the test folder, so particle templates and the text set
    // load from files written here.
    void SetUp() override {
        coWorldDeviceTest::SetUp();
        fsResetRootTable();
        fsAddRootDirectory(coRootText, m_folder.Locator("Text"));
        fsAddRootDirectory(coRootEffects, m_folder.Locator("Effects"));
        // One small PNG serves both the model's a.png and the particle's spark.png.
        const std::string png =
            g2dImageBuilder::Png(2, 8, 6, {std::string(8, '\x40'), std::string(8, '\x40')});
        m_folder.Write("Ironvale/Texture/a.png", png);
        m_folder.Write("Effects/Texture/spark.png", png);
        m_folder.Write("Ironvale/Model/lamp.mx",
                       mayModelBytes::File(mayModelBytes::Fragment(3, 1, {"a.png"})));
        using mayModelBytes::Chunk;
        // spin.anx has three position keys; the last gives the 1.25-second duration and cue times
        // checked below.
        m_folder.Write(
            "Ironvale/Model/spin.anx",
            mayModelBytes::File(Chunk(
                "ANIH",
                Chunk("ANLV", mayModelBytes::Keys("APKY", {{0, 0, 0, 0}, {0, 1, 0, 12}, {0, 0, 0, 30}})))));
        m_folder.Write("Ironvale/Sound/hum.wav", snWaveBuilder::Wave16(snWaveBuilder::Ramp(200)));
        m_folder.Write("Effects/Particle/spark.tpr",
                       scTprBytes::Tpr(scTprBytes::Sgpp(1, 0, 1, "spark.png", {})));
        m_folder.MakeFolder("Text/Ironvale");
        // The first entry animation later reads Glow from this set and the second an empty name.
        gfWriteTextSet(m_folder.Locator("Text/Ironvale/lamp.tsf"), gfTextSetNumber,
                       {{0, "Lamp"}, {1, ""}, {2, "Glow"}});
        // Taken after setup so TearDown can require every sound preload a test made to be given
        // back.
        m_preloaded = snSoundManager::GetPreloadCount();
    }
    void TearDown() override {
        // These two checks make every test, failing loads included, show that it returned its
        // preloads and cached textures.
        EXPECT_EQ(snSoundManager::GetPreloadCount(), m_preloaded);
        EXPECT_EQ(coGetTextureCache().GetEntryCount(), 0u);
        fsResetRootTable();
        coWorldDeviceTest::TearDown();
    }
    // MODL naming lamp.mx always comes first, then the given chunks.
    void WritePrd(const std::string& chunks) {
        m_folder.Write("Ironvale/Data/lamp.prd",
                       coPropChunk("CPRP", coPropChunk("MODL", Body().Wide("lamp.mx").Str()) + chunks));
    }
    fsLocator Theme() const { return m_folder.Locator("Ironvale"); }

    fsTestFolder m_folder;
    u32 m_preloaded = 0;
};

TEST_F(coPropTemplateTest, ALoadedTemplateHoldsItsModelAnimationsAndCues) {
    // Idle is version 5 with particle key 2 and sound key 7; the first entry, version 2, has
    // particle key -1; the second entry (version 0) and the exit carry no items.
    WritePrd(Event("IDLE", 5, 0, Particles({2}) + Sounds({7})) + Event("ENTR", 2, 2, Particles({-1})) +
             Event("ENTR", 0, 1, "") + Event("EXIT", 1, -3, "") +
             coPropChunk("HEIG", Body().F({1.5f}).Str()));
    coPropTemplate lamp(envString("lamp"), envString("Lamp"), false);
    lamp.Load(Theme());
    ASSERT_TRUE(lamp.IsLoaded());
    EXPECT_EQ(std::tuple(lamp.GetModelKind(), lamp.GetModelParts().fragments.size(), lamp.GetHeight()),
              std::tuple(coPropTemplate::kStatic, size_t{1}, 1.5f));
    // Lists by index 0, 1 and 2 hold the one idle, the two entries and the one exit.
    EXPECT_EQ(std::tuple(lamp.GetListSize(0), lamp.GetListSize(1), lamp.GetListSize(2)), std::tuple(1, 2, 1));
    const coPropAnimation& idle = lamp.GetAnimation(coPropTemplate::kIdle, 0);
    EXPECT_EQ(idle.GetDuration(), 1.25f);
    ASSERT_EQ(idle.GetParticleCues().size(), 1u);
    // Key 2 is the last of three keys, at 1.25; the sound's key 7 clamps to the same time.
    EXPECT_EQ(idle.GetParticleCues()[0].time, 1.25f);
    EXPECT_NE(idle.GetParticleCues()[0].generator->GetTexture(), nullptr);
    ASSERT_EQ(idle.GetSoundCues().size(), 1u);
    EXPECT_EQ(idle.GetSoundCues()[0].time, 1.25f);
    // The single sound adds one preload.
    EXPECT_EQ(snSoundManager::GetPreloadCount(), m_preloaded + 1);

    const coPropAnimation& first = lamp.GetAnimation(coPropTemplate::kEntry, 0);
    const coPropAnimation& second = lamp.GetAnimation(coPropTemplate::kEntry, 1);
    // Key -1 clamps to the first key, time 0.
    EXPECT_EQ(first.GetParticleCues()[0].time, 0.0f);
    // Play counts 2 and -3 loop and 1 does not, both on the prop animation and on its frame
    // animation.
    EXPECT_EQ(std::tuple(envStringToNarrow(first.GetDisplayName()), first.IsLooping()),
              std::tuple("Glow", true));
    EXPECT_EQ(std::tuple(second.GetDisplayName().GetLength(), second.IsLooping()), std::tuple(0u, false));
    EXPECT_EQ(std::tuple(first.GetFrameAnimation().IsLooping(), second.GetFrameAnimation().IsLooping()),
              std::tuple(true, false));
    EXPECT_TRUE(lamp.GetAnimation(coPropTemplate::kExit, 0).IsLooping());

    g3dMaterial& material = *lamp.GetModelParts().materials[0].material;
    g3dTexture* texture = material.GetStage(0).texture;
    material.SetDiffuse({1.0f, 0.5f, 0.25f, 0.125f});
    // Stripping twice must not lose the texture: Restore still gives back the one stage with the
    // same texture and a cache count of 1. The diffuse set before stripping survives.
    for (int twice = 0; twice < 2; ++twice)
        lamp.StripTextures();
    EXPECT_EQ(std::tuple(material.GetStageCount(), material.GetDiffuse().g), std::tuple(0u, 0.5f));
    lamp.RestoreTextures();
    ASSERT_EQ(material.GetStageCount(), 1u);
    EXPECT_EQ(std::tuple(material.GetStage(0).texture, coGetTextureCache().GetCount(texture)),
              std::tuple(texture, 1));

    // Unload while stripped clears the stripped state too and frees the model's fragments.
    lamp.StripTextures();
    lamp.Unload();
    EXPECT_FALSE(lamp.IsLoaded() || lamp.AreTexturesStripped());
    EXPECT_EQ(g3dFragmentManager::GetFirstFragment(), nullptr);
}

// A file that the ".prd" names and that is not there (its name there may be damaged) is told with the
// ".prd"; what the load made is given back.
TEST_F(coPropTemplateTest, AFailedLoadGivesBackWhatItMadeAndNamesTheDefinition) {
    // Idle and entry both hold items, so a failure can come after preloads and textures were made;
    // ENTR's particle list is empty, count 0.
    const std::string events =
        Event("IDLE", 5, 0, Particles({0}) + Sounds({0})) + Event("ENTR", 4, 0, Particles({}) + Sounds({0}));
    const struct {
        std::string removed; // under the test folder
        std::string chunks;  // after the model's
    } rows[] = {
        {"", events + coPropChunk("EXIT", Body().I32(0).Wide("missing.anx").Wide("").Str())},
        {"Ironvale/Model/lamp.mx", events},
        {"Ironvale/Model/spin.anx", events},
        {"Effects/Particle/spark.tpr", events},
    };
    // Each row removes one file the .prd leads to, or in the first row names a missing exit
    // animation; every failure must name lamp.prd and leave no fragment.
    for (const auto& row : rows) {
        // The removed bytes are kept and written back so the next row starts with every file
        // present.
        const std::string kept = row.removed.empty() ? "" : m_folder.Read(row.removed);
        if (!row.removed.empty())
            std::filesystem::remove(m_folder.Path(row.removed));
        WritePrd(row.chunks);
        coPropTemplate lamp(envString("lamp"), envString(), false);
        try {
            lamp.Load(Theme());
            ADD_FAILURE() << row.removed;
        } catch (const fsFileDoesntExistX& missing) {
            EXPECT_EQ(missing.GetNamedIn(), m_folder.Locator("Ironvale/Data/lamp.prd")) << row.removed;
        }
        EXPECT_EQ(std::tuple(lamp.IsLoaded(), g3dFragmentManager::GetFirstFragment()),
                  std::tuple(false, nullptr))
            << row.removed;
        if (!row.removed.empty())
            m_folder.Write(row.removed, kept);
    }
}

// With a track the index picks a key time and clamps into range: 7 gives 1.25, -1 gives 0. Without
// a track the index is taken as seconds, so 3 gives 3.0.
TEST(coPropCueTime, KeyIndicesClampToTheKeysOrCountSecondsWithoutATrack) {
    const std::vector<f32> keys{0.0f, 0.5f, 1.25f};
    const std::tuple<bool, i16, f32> cases[] = {
        {true, 0, 0.0f},  {true, 1, 0.5f},  {true, 2, 1.25f},
        {true, 7, 1.25f}, {true, -1, 0.0f}, {false, 3, 3.0f},
    };
    for (const auto& [hasTrack, index, time] : cases)
        EXPECT_EQ(coPropCueTime(hasTrack ? keys : std::vector<f32>{}, hasTrack, index), time) << index;

    anKeyData<maVector3d> track;
    // Keys added out of order and with 0.5 twice come back sorted without the duplicate.
    for (f32 t : {1.25f, 0.0f, 0.5f, 0.5f})
        track.AddKey(t, maVector3d(0, 0, 0));
    EXPECT_EQ(coKeyTimes(track), keys);
}

TEST(coPropModelKind, TheExtensionChoosesTheLoader) {
    // The extension match ignores case, and mx alone, with no dot, is read as skinned rather than
    // static.
    const std::pair<const char*, coPropTemplate::ModelKind> cases[] = {
        {"bench.mx", coPropTemplate::kStatic},
        {"fountain.mhx", coPropTemplate::kHierarchy},
        {"FOUNTAIN.MHX", coPropTemplate::kHierarchy},
        {"walker.msk", coPropTemplate::kSkinned},
        {"mx", coPropTemplate::kSkinned},
    };
    for (const auto& [file, kind] : cases)
        EXPECT_EQ(coPropModelKind(envString(file)), kind) << file;
}

} // namespace
