/*
 * Loads and plays the editor's sound effects, interface cues and voice-overs from the "Sound"
 * folder of the GUI root. coLoadSoundEffects builds g_bank once, with one coSoundVariantSet per
 * kEffects slot; each set holds a loaded job for every variant file that loaded. coPlaySoundEffect
 * loads the bank on demand and plays a random variant of the slot, but frees the bank instead
 * while the effects preference is off. coLoadUiSounds fills the GUI toolkit's cue slots, and
 * coStartVoiceOver loads and starts one voice job. A file that fails to load is logged and left
 * out, so a slot can end up with no variants and then stays silent.
 */
#include "Source/Sound/coSoundEffects.h"

#include "Engine/App/App/appClock.h"
#include "Engine/App/Gf/gfFileName.h"
#include "Engine/Audio/Sn/snSoundJob2D.h"
#include "Engine/Audio/Sn/snSoundManager.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/Core/Env/envExceptionX.h"
#include "Engine/Core/Ma/maRandom.h"
#include "Engine/GUI/Gui/guiSoundCues.h"
#include "Source/Settings/coPaths.h"
#include "Source/Settings/coPrefs.h"

#include <memory>
#include <string>

namespace {

constexpr u32 kEffectsCategory = 1;
constexpr const char* kSoundFolder = "Sound";

// The bare file names (".wav" is added later) of a slot's variants, and the volume every variant
// job of the slot gets.
struct coEffectSlot {
    std::vector<const char*> names;
    float volume;
};

// Slots 6 and 7 (and 9 to 12, 14 to 17) share files but load them as jobs of their own, so that a
// slot's sound never cuts another's short.
const coEffectSlot kEffects[coSoundEffectSlotCount] = {
    {{"TRACK_PLACE_A", "TRACK_PLACE_B", "TRACK_PLACE_C"}, 0.6f},
    {{"TRACK_FINISH"}, 0.8f},
    {{"TRACK_BEND_A", "TRACK_BEND_B", "TRACK_BEND_C", "TRACK_BEND_D", "TRACK_BEND_E"}, 0.45f},
    {{"UNDO_TRACK_A", "UNDO_TRACK_B"}, 0.6f},
    {{"LENGTHEN"}, 0.4f},
    {{"SHORTEN"}, 0.4f},
    {{"PROP_PLACE_FLOAT", "PROP_PLACE_GROUND"}, 0.7f},
    {{"PROP_PLACE_FLOAT", "PROP_PLACE_GROUND"}, 0.7f},
    {{"CHAIN"}, 0.5f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"CHAIN"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"PROP_PLACE_GROUND"}, 0.6f},
    {{"ERROR_B"}, 0.6f},
    {{"Ring"}, 0.7f},
    {{"MisFail"}, 0.6f},
    {{"MisComp"}, 0.6f},
    {{"MisBrnz"}, 0.6f},
    {{"MisSilv"}, 0.6f},
    {{"MisGold"}, 0.6f},
    {{"CrerComp"}, 0.6f},
};

// The GUI toolkit's cue slots and the interface sound each gets.
const struct {
    int slot;
    const char* name;
} kUiCues[] = {{1, "ui001_o"}, {7, "ui001_o"}, {3, "ui001_p"}, {9, "ui001_p"}};

// Indexed by slot number. It is empty until coLoadSoundEffects runs and empty again after
// coReleaseSoundEffects; each unique_ptr destroys its set's jobs.
std::vector<std::unique_ptr<coSoundVariantSet>> g_bank;

// Built fresh on each call from the GUI root, for example GUI root / Sound.
fsLocator SoundFolder() {
    fsLocator folder(coRootGui);
    folder.AppendComponent(kSoundFolder);
    return folder;
}

// A static sound of the category, loaded; null after a warning naming the file when it cannot be.
snSoundJob2D* LoadSound(const fsLocator& file, const envString& name, u32 category, const char* kind) {
    snSoundJob2D* job = snSoundManager::CreateSound(file, name, false);
    try {
        job->Load();
    } catch (const envExceptionX& e) {
        DBG_WARNING("The %s \"%s\" cannot be loaded (error 0x%08X); left out", kind, gfFileName(file).c_str(),
                    e.GetCode());
        // The created job is handed back to the manager, since no caller receives it.
        snSoundManager::DestroySound(job);
        return nullptr;
    }
    // Only a job that loaded gets its category.
    job->SetCategory(category);
    return job;
}

} // namespace

// The name and ".wav" form one new component: folder Sound and name "CHAIN" give Sound/CHAIN.wav.
fsLocator coWaveFile(const fsLocator& folder, const envString& name) {
    envString fileName(name);
    fileName.Append(envString(".wav"));
    fsLocator file(folder);
    file.AppendComponent(fileName);
    return file;
}

snSoundJob2D* coCreateEffectSound(const fsLocator& file, float volume) {
    // The job is named after the file's last component, "CHAIN.wav" in that example; a locator
    // with no components gives an empty name.
    const envString name = file.GetComponentCount() > 0 ? file.GetLastComponent() : envString();
    snSoundJob2D* job = LoadSound(file, name, kEffectsCategory, "sound");
    if (job) {
        // The slot's volume is stored on the job before ApplyVolume is called with it.
        job->SetVolume(volume);
        snSoundManager::ApplyVolume(job);
    }
    return job;
}

// The set owns its jobs and hands each one to DestroySound, which happens when g_bank is cleared.
coSoundVariantSet::~coSoundVariantSet() {
    for (snSoundJob2D* job : m_variants)
        snSoundManager::DestroySound(job);
}

// The last component is the bare name. It is taken off and put back with ".wav", so Sound/CHAIN
// becomes Sound/CHAIN.wav. A locator with no components, or a file that fails to load, adds
// nothing.
void coSoundVariantSet::Add(const fsLocator& locator, float volume) {
    if (locator.GetComponentCount() == 0)
        return;
    fsLocator folder(locator);
    folder.RemoveLastComponent();
    if (snSoundJob2D* job = coCreateEffectSound(coWaveFile(folder, locator.GetLastComponent()), volume))
        m_variants.push_back(job);
}

// Avoids playing the same variant twice in a row. With 3 variants, last 2 and a draw of 2, the
// index steps to (2+1)%3 = 0. With a single variant the step wraps back to 0, so that variant
// repeats.
void coSoundVariantSet::PlayRandom() {
    if (m_variants.empty())
        return;
    const int count = GetCount();
    // count is at least 1 here, because an empty set has already returned, so the modulo never
    // divides by zero.
    int i = static_cast<int>(maRandomInt() % static_cast<u32>(count));
    if (i == m_last)
        i = (m_last + 1) % count;
    m_variants[static_cast<size_t>(i)]->Restart(static_cast<f32>(appGetTime()));
    m_last = i;
}

void coPlaySoundEffect(int slot) {
    // When effects are off, the bank is freed instead of played, so turning them back on reloads
    // it on the next call.
    if (coPrefs::GetBool(coPrefSoundEffectsOff)) {
        coReleaseSoundEffects();
        return;
    }
    if (slot < 0 || slot >= coSoundEffectSlotCount) {
        DBG_WARNING("There is no sound effect %d", slot);
        return;
    }
    // After this call g_bank holds one set per slot, so the range check above also guards the
    // index.
    coLoadSoundEffects();
    g_bank[static_cast<size_t>(slot)]->PlayRandom();
}

void coLoadSoundEffects() {
    // Returns when effects are off or the bank is already built, so files are loaded once per
    // bank.
    if (coPrefs::GetBool(coPrefSoundEffectsOff) || !g_bank.empty())
        return;
    const fsLocator folder = SoundFolder();
    for (const coEffectSlot& slot : kEffects) {
        auto set = std::make_unique<coSoundVariantSet>();
        for (const char* name : slot.names) {
            fsLocator locator(folder);
            locator.AppendComponent(name);
            set->Add(locator, slot.volume);
        }
        // Each slot gets a set, even one whose files all failed, so a set's position in g_bank
        // stays equal to its slot number.
        g_bank.push_back(std::move(set));
    }
}

void coReleaseSoundEffects() {
    g_bank.clear();
}

// Null for a slot outside the bank, which means every slot while the bank is not loaded or has
// been released.
const coSoundVariantSet* coGetSoundEffect(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= g_bank.size())
        return nullptr;
    return g_bank[static_cast<size_t>(slot)].get();
}

void coLoadUiSounds() {
    // The cues are cleared first so that each call starts from none; a cue that fails to load is
    // skipped, and muting is applied from the preference once all cues are in.
    guiSoundCues::Clear();
    const fsLocator folder = SoundFolder();
    for (const auto& cue : kUiCues) {
        const fsLocator file = coWaveFile(folder, cue.name);
        try {
            guiSoundCues::AddCue(cue.slot, file, 1.0f);
        } catch (const envExceptionX& e) {
            // The interface stays usable without its sounds.
            DBG_WARNING("The interface sound \"%s\" cannot be loaded (error 0x%08X); left out",
                        gfFileName(file).c_str(), e.GetCode());
        }
    }
    guiSoundCues::SetMuted(coPrefs::GetBool(coPrefInterfaceMuted));
}

// Returns the playing job, or null when the file could not be loaded.
snSoundJob2D* coStartVoiceOver(const fsLocator& file, const envString& name) {
    constexpr u32 kVoicesCategory = 2;
    snSoundJob2D* voice = LoadSound(file, name, kVoicesCategory, "voice-over");
    if (voice) {
        snSoundManager::ApplyVolume(voice);
        voice->Play(appClock::GetTime());
    }
    return voice;
}
