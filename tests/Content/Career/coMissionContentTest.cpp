#include "Content/coBuiltTree.h"
#include "Content/coGameRunTest.h"
#include "Engine/App/Ch/chBinReader.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfFile.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Audio/Sn/private/snWaveFile.h"
#include "Engine/Core/Env/dbgLogCapture.h"
#include "Engine/Core/Ma/maConstants.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Engine/GUI/Gui/guiWindowMgr.h"
#include "Source/App/coProgram.h"
#include "Source/Career/coFlythroughPath.h"
#include "Source/Career/coMissionFile.h"
#include "Source/Career/coMissionObjective.h"
#include "Source/Career/coObjectiveSet.h"
#include "Source/Modes/coCameraManipSpline.h"
#include "Source/Modes/coModeFlythrough.h"
#include "Source/Palettes/coLocalStatsPalette.h"
#include "Source/Ride/coRideStats.h"
#include "Source/SavedCoaster/coSavedCoaster.h"
#include "Source/SavedCoaster/coSavedCoasterServices.h"
#include "Source/Settings/coPaths.h"
#include "Source/Settings/coPrefs.h"
#include "Source/Track/coAngles.h"
#include "Source/Track/coCircuit.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/Track/coCoasterPiece.h"
#include "Source/Track/coCoasterPieceStraight.h"
#include "Source/Track/coCoasterPieceTurn.h"
#include "Source/Track/coPlacement.h"
#include "Source/Track/coTrackChunks.h"
#include "Source/World/coProp.h"
#include "Source/World/coTargetRingList.h"
#include "Tools/Mission/lvMissionRecipes.h"
#include "Tools/World/toolParkWorld.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <ranges>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

// Lays the free sides by the mission's steps from its start (each side's own piece, its straights in at
// least the given number, a corner, as the builder's buttons lay them, on the chain lift but for the
// accelerators its medal asks on the last straights), then "Finish Coaster". Returns the pieces laid per
// budget code; the steps when asked.
std::map<int, int> LayAsAPlayer(const lvMissionRecipe& recipe, int straightsPerSide,
                                lvMissionSteps* steps = nullptr) {
    const lvMissionSteps laidSteps = lvLayMissionFreePieces(recipe, straightsPerSide);
    if (steps)
        *steps = laidSteps;
    std::map<int, int> laid;
    for (int i = lvMissionStartPieces; i < coCircuitPieceCount(); ++i)
        ++laid[coObjectivePieceKind(*coCircuitPieceAt(i))];
    coCircuitTryClose();
    return laid;
}

// What a hint's medal sentence asks for silver or gold: each side's straight split in that many, and
// accelerators on the last so many of them all; perSide 0 when the hint has no such sentence.
struct MedalLaying {
    int perSide = 0, accelerated = 0;
};
std::array<MedalLaying, 2> MedalLayings(const std::string& hint) {
    static const std::regex sentence(
        "Silver: split each side's straight in halves([^;]*); gold: in thirds([^.]*)\\.$");
    std::smatch medals;
    if (!std::regex_search(hint, medals, sentence))
        return {};
    std::array<MedalLaying, 2> layings{MedalLaying{2, 0}, MedalLaying{3, 0}};
    for (size_t medal = 0; medal < 2; ++medal) {
        const std::string words = medals[1 + medal];
        std::smatch count;
        layings[medal].accelerated = words.empty()                              ? 0
                                     : words.find(" all ") != std::string::npos ? 2 * layings[medal].perSide
                                     : std::regex_search(words, count, std::regex("the last (\\d+) of"))
                                         ? std::stoi(count[1])
                                         : 1;
    }
    return layings;
}

// Bronze's steps laid again as a medal sentence asks, each side's straight split in that many, in even
// shares or in whole lengths as the builder's presses set them (the last straight taking what is left), the
// accelerators on the last straights of all; then "Finish Coaster". Returns the pieces laid per budget code.
std::map<int, int> LayForAMedal(const lvMissionSteps& bronze, const MedalLaying& medal, bool whole) {
    lvMissionSteps steps;
    int side = 0;
    for (lvMissionStep step : bronze) {
        if (step.piece == lvStepPiece::Straights) {
            // The second side's straights take the accelerators first.
            step.accelerators = side++ == 0 ? std::max(medal.accelerated - medal.perSide, 0)
                                            : std::min(medal.accelerated, medal.perSide);
            step.count = medal.perSide;
            if (whole) {
                const float each = std::round(step.length / static_cast<float>(step.count));
                const int accelerated = step.accelerators;
                for (int i = 0; i + 1 < step.count; ++i)
                    steps.push_back({.piece = lvStepPiece::Straights,
                                     .length = each,
                                     .accelerators = i >= step.count - accelerated ? 1 : 0});
                step.length -= each * static_cast<float>(step.count - 1);
                step.count = 1;
                step.accelerators = accelerated > 0 ? 1 : 0;
            }
        }
        steps.push_back(step);
    }
    while (coCircuitPieceCount() > lvMissionStartPieces)
        coCircuitRemoveLast();
    lvLayMissionSteps(steps);
    std::map<int, int> laid;
    for (int i = lvMissionStartPieces; i < coCircuitPieceCount(); ++i)
        ++laid[coObjectivePieceKind(*coCircuitPieceAt(i))];
    coCircuitTryClose();
    return laid;
}

// The turns and straights a hint names, in order: "left" or "right", or a straight's length.
std::vector<std::string> NamedPieces(const std::string& hint) {
    static const std::regex named(
        "(left|right) turn|a (short|long) straight(?: \\w+ \\w+(?: times)? to Length "
        "[0-9.]+ ft \\(([0-9.]+) m\\))?");
    std::vector<std::string> pieces;
    for (auto match = std::sregex_iterator(hint.begin(), hint.end(), named); match != std::sregex_iterator();
         ++match)
        pieces.push_back((*match)[1].matched   ? (*match)[1].str()
                         : (*match)[3].matched ? std::to_string(std::lround(std::stof((*match)[3].str())))
                                               : ((*match)[2].str() == "short" ? "10" : "20"));
    return pieces;
}

// The sizes each piece of a hint's steps names, in order, each as the piece panel's line shows it: the
// label's first word, and what follows its colon in feet and in metres ("Length", "55.77 ft", "17.00 m").
struct NamedSize {
    std::string label, feet, metres;
};
std::vector<std::vector<NamedSize>> NamedSizes(std::string words) {
    words = words.substr(words.find("First side: ") + 12);
    words = words.substr(0, words.find(". Finish Coaster."));
    for (size_t at; (at = words.find(". Second side: ")) != std::string::npos;)
        words.replace(at, 15, "; ");
    static const std::regex size(
        "([A-Z][a-z]+) (-?[0-9]+\\.[0-9]{2})(?:( ft) \\((-?[0-9]+\\.[0-9]{2}) m\\)|( m)|\xB0)");
    std::vector<std::vector<NamedSize>> pieces;
    for (size_t start = 0, end; start <= words.size(); start = end + 2) {
        end = std::min(words.find("; ", start), words.size());
        const std::string piece = words.substr(start, end - start);
        pieces.emplace_back();
        for (auto match = std::sregex_iterator(piece.begin(), piece.end(), size);
             match != std::sregex_iterator(); ++match) {
            const auto& m = *match;
            const std::string shown = m[2].str() + (m[5].matched ? " m" : "");
            pieces.back().push_back({m[1].str(), m[3].matched ? m[2].str() + " ft" : shown,
                                     m[3].matched ? m[4].str() + " m" : shown});
        }
    }
    return pieces;
}

// Whether the panel's text has the line of that label's first word that ends in ": " and the figure.
// A figure computed where the piece stands in the game may round the other way from the writer's, by a
// hundredth at most, where it falls on a half (Jubilee's first S-turn: 13.095 m).
bool PanelShows(const std::string& panel, const std::string& label, const std::string& figure) {
    const size_t space = figure.find(' ');
    const std::string unit = space == std::string::npos ? "" : figure.substr(space);
    const double value = std::stod(figure);
    std::istringstream lines(panel);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.rfind(": ");
        if (line.starts_with(label) && colon != std::string::npos && line.ends_with(unit) &&
            std::fabs(std::stod(line.substr(colon + 2)) - value) < 0.0101)
            return true;
    }
    return false;
}

// The turns and straights laid after the start, named so.
std::vector<std::string> LaidPieces() {
    std::vector<std::string> pieces;
    for (int i = lvMissionStartPieces; i < coCircuitPieceCount(); ++i) {
        const coCoasterPiece* piece = coCircuitPieceAt(i);
        if (const auto* turn = dynamic_cast<const coCoasterPieceTurn*>(piece))
            pieces.push_back(turn->GetAngle() > 0.0f ? "left" : "right");
        else if (const auto* straight = dynamic_cast<const coCoasterPieceStraight*>(piece))
            pieces.push_back(std::to_string(std::lround(straight->GetRunLength())));
    }
    return pieces;
}

// A voice-over's length in seconds, as the game's wave reader sees it.
double VoiceSeconds(const fsLocator& file) {
    snWaveFile wave;
    snWaveOpenForPlayback(file, wave);
    const double seconds = static_cast<double>(wave.dataTotal) / wave.format->avgBytesPerSec;
    snWaveClose(wave);
    return seconds;
}

std::string Text(const std::string& textSet, u32 id) {
    const gfTextSet set(coBuiltTreeLocator("Data/Text/Eng/" + textSet), gfTextSetNumber, true);
    return envStringToNarrow(set.GetText(id));
}

std::string MissionVoice(const lvMissionRecipe& recipe) {
    return std::string(recipe.type) + "/mvo" + std::to_string(recipe.number) + ".wav";
}

// Speech takes about a fifteenth of a second a character; silence, a clipped sound or the wrong text
// falls outside these bounds.
void ExpectSpoken(const std::string& voice, const std::string& words) {
    const double perCharacter = VoiceSeconds(coBuiltTreeLocator("Data/Voice/Eng/" + voice)) / words.size();
    EXPECT_GT(perCharacter, 0.03) << voice << ": " << words;
    EXPECT_LT(perCharacter, 0.12) << voice << ": " << words;
}

// The descriptions of the objectives not met up to the level.
std::string Unmet(const coObjectiveSet& objectives, int level) {
    std::string unmet;
    for (int below = 0; below <= level; ++below)
        for (const auto& objective : objectives.GetLevel(below))
            if (!objective->IsMet())
                unmet += " \"" + envStringToNarrow(objective->GetDescription()) + "\"";
    return unmet;
}

std::string MissionName(const lvMissionRecipe& recipe) {
    return std::string(recipe.type) + "/Mission" + std::to_string(recipe.number);
}

bool IsOpener(const lvMissionRecipe& recipe) {
    return recipe.medal == lvMissionMedal::Opener;
}

// The ground of the mission's site.
float Ground(const lvMissionRecipe& recipe, const maVector3d& at) {
    return recipe.site == lvMissionSite::Cavern ? toolCavernHeight(at.x, at.z)
                                                : toolMountainHeight(at.x, at.z);
}

// The fly-through flies one smooth curve: a Catmull-Rom curve of five points and more, whose heading never
// turns sharply from one sample to the next, that keeps well over the ground and looks at what the mission
// points at on the way (a ring or a fountain: one of the points the curve passes through looks at it).
void ExpectSmoothFlight(const lvMissionRecipe& recipe, const coFlythroughPath& path,
                        const coObjectiveSet& objectives) {
    const std::string name = MissionName(recipe);
    ASSERT_GE(path.GetPointCount(), 5) << name;
    std::vector<coCameraManipSpline::Point> eyes, aims;
    for (int i = 0; i < path.GetPointCount(); ++i) {
        eyes.push_back({path.GetPoint(i).GetCameraPosition(), 0.0f});
        aims.push_back({path.GetPoint(i).GetLookAt(), 0.0f});
    }
    constexpr int kSamples = 300;
    std::vector<maVector3d> at(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        coCameraManipSpline::Evaluate(eyes, coCameraManipSpline::CatmullRom, static_cast<float>(i) / kSamples,
                                      at[size_t(i)]);
    float sharpest = 0.0f, lowest = maMaxFloat;
    for (size_t i = 0; i < at.size(); ++i) {
        lowest = std::min(lowest, at[i].y - Ground(recipe, at[i]));
        if (i + 2 < at.size()) {
            const maVector3d one = at[i + 1] - at[i], two = at[i + 2] - at[i + 1];
            sharpest =
                std::max(sharpest,
                         std::acos(std::clamp(maDot(one, two) / (one.Length() * two.Length()), -1.0f, 1.0f)));
        }
    }
    EXPECT_LT(sharpest, coDegrees(4.0f)) << name;
    EXPECT_GT(lowest, 10.0f) << name;
    // Where the mission points: its ring, or its (first) fountain.
    std::vector<maVector3d> features;
    for (const auto& objective : objectives.GetLevel(0)) {
        const coMissionObjective* one = objective.get();
        if (const auto* near = dynamic_cast<const coPropProximityObjective*>(one); near && near->GetProp())
            features.push_back(near->GetProp()->GetPosition());
        if (const auto* order = dynamic_cast<const coPropOrderingObjective*>(one); order && order->GetProp())
            features.push_back(order->GetProp()->GetPosition());
    }
    for (const auto& ring : coTargetRingList::GetRings())
        features.push_back(ring->GetPosition());
    const auto looksAtAFeature = [&](int i) {
        return std::ranges::any_of(features, [&](const maVector3d& feature) {
            return (path.GetPoint(i).GetLookAt() - feature).Length() < 0.5f;
        });
    };
    EXPECT_TRUE(features.empty() ||
                std::ranges::any_of(std::views::iota(1, path.GetPointCount() - 1), looksAtAFeature))
        << name;
}

// A mission's objectives of a level, each named by its class with its statistic kind or piece code.
std::set<std::string> ObjectiveKeys(const std::vector<std::unique_ptr<coMissionObjective>>& objectives);

// What the missions' silver and gold ask, in words without their numbers, with how many missions ask each;
// and how many missions' win levels ask a speed that the plain closing misses.
struct Asked {
    std::map<std::string, int> silver, gold;
    int speeds = 0;
};

// Loads the mission as the career builder does, without a line in the log, and finds half its circuit
// given, of which nothing it asks is met yet; a plain closing of it wins nothing after the track type's
// first mission; a player who closes it within the budgets, in straights no longer than the builder allows,
// wins bronze by its hint's steps, and silver and gold by its medal sentence; the coaster of each medal
// wins no more than it. Returns the kinds of its win level's objectives; adds what it asks to the tally.
std::set<std::string> ExpectWinnable(const lvMissionRecipe& recipe, const std::vector<std::string>& log,
                                     coLocalStatsPalette& panel, Asked* asked = nullptr) {
    const std::string name = MissionName(recipe);
    coMissionBudgets budgets{};
    coObjectiveSet objectives;
    coMissionLocks locks;
    coFlythroughPath path;
    const size_t logged = log.size();
    coLoadMission(fsRootedLocator(coRootMissions, name + ".cmi"), budgets, objectives, locks, path);
    EXPECT_EQ(log.size(), logged) << name << ": " << log.back();
    coRideSetPropTracking(true);
    // The voice-over is heard whole before the fly-through ends, which ends soon after it (its least flight
    // and waits last 8 s).
    const double voice = VoiceSeconds(coBuiltTreeLocator("Data/Voice/Eng/" + MissionVoice(recipe))),
                 flight = path.GetWaitBefore() + path.GetFlightTime() + path.GetWaitAfter();
    EXPECT_LE(voice, flight) << name;
    EXPECT_LE(flight, std::max(voice + 3.0, 8.0)) << name << ": " << voice << " s";
    EXPECT_EQ(std::tuple(coCircuitPieceCount(), locks.lockedPieces, objectives.AllMet(0)),
              std::tuple(lvMissionStartPieces, lvMissionStartPieces, false))
        << name;
    ExpectSmoothFlight(recipe, path, objectives);
    // Nothing the mission asks of the player is met by the starting coaster as it loads: no fountain already
    // plays the event asked for, and no ring, prop or piece count is met; the statistics met are kept for
    // the plain closing below.
    coRideComputeStats();
    std::set<const coMissionObjective*> metAtStart;
    for (int level = 0; level < 4; ++level)
        for (const auto& objective : objectives.GetLevel(level)) {
            if (const auto* event = dynamic_cast<const coPropActivationEventObjective*>(objective.get())) {
                EXPECT_NE(event->GetProp()->GetActiveEvent(), event->GetEvent()) << name;
            }
            if (objective->IsMet())
                metAtStart.insert(objective.get());
            EXPECT_TRUE(dynamic_cast<const coStatObjective*>(objective.get()) || !objective->IsMet())
                << name << ": \"" << envStringToNarrow(objective->GetDescription())
                << "\" is met at the start";
        }
    // After the openers, silver and gold each ask a statistic of the ride beside their straights or speed.
    for (int level = 2; level <= 3 && !IsOpener(recipe); ++level)
        EXPECT_TRUE(std::ranges::any_of(objectives.GetLevel(level),
                                        [](const auto& objective) {
                                            return dynamic_cast<const coStatObjective*>(objective.get()) !=
                                                   nullptr;
                                        }))
            << name << " " << level;
    // What silver and gold ask, in words without their numbers.
    for (int level = 2; level <= 3 && asked; ++level) {
        std::string words;
        for (const auto& objective : objectives.GetLevel(level))
            for (char c : envStringToNarrow(objective->GetDescription()) + "|")
                if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
                    words += c;
        ++(level == 2 ? asked->silver : asked->gold)[words];
    }
    std::set<std::string> kinds;
    for (const auto& objective : objectives.GetLevel(0)) {
        EXPECT_EQ(envStringToNarrow(objective->GetDescription()).find('%'), std::string::npos) << name;
        kinds.insert(typeid(*objective).name());
        // The player sets the fountain to the event asked for.
        if (const auto* event = dynamic_cast<const coPropActivationEventObjective*>(objective.get()))
            event->GetProp()->SetActiveEvent(event->GetEvent());
    }

    // The plain closing, its fountain set as asked: the track type's first mission is the plain square;
    // after it every mission asks for something more, and no statistic it misses was met at the start.
    LayAsAPlayer(lvPlainClosing(recipe), 1);
    coRideComputeStats();
    EXPECT_TRUE(coCircuitIsClosed()) << name << ": the plain closing";
    EXPECT_TRUE(IsOpener(recipe) || !objectives.AllMet(0)) << name << ": the plain closing wins it";
    for (int level = 0; level < 4; ++level)
        for (const auto& objective : objectives.GetLevel(level))
            EXPECT_TRUE(objective->IsMet() || metAtStart.count(objective.get()) == 0)
                << name << ": \"" << envStringToNarrow(objective->GetDescription())
                << "\" is met at the start but not by the plain closing";
    if (asked && std::ranges::any_of(objectives.GetLevel(0), [](const auto& objective) {
            const auto* stat = dynamic_cast<const coStatObjective*>(objective.get());
            return stat && !stat->IsMet() &&
                   (stat->GetKind() == coStatKindTopSpeed || stat->GetKind() == coStatKindAverageSpeed);
        }))
        ++asked->speeds;

    // Bronze's circuit is laid by the very steps that its hint says: it names each turn and straight laid,
    // in order, each turning the way it is laid and as long as it is laid. Silver's and gold's are laid
    // from them as its medal sentence says, each side's straight split evenly or in whole lengths.
    const std::string hint = Text(std::string(recipe.type) + ".tsf", static_cast<u32>(recipe.number));
    const std::array<MedalLaying, 2> medals = MedalLayings(hint);
    EXPECT_GT(medals[0].perSide, 1) << name << ": no medal sentence in " << hint;
    lvMissionSteps bronze;
    const std::map<int, int> laidForBronze = LayAsAPlayer(recipe, 1, &bronze);
    EXPECT_EQ(NamedPieces(hint), LaidPieces()) << name << ": " << hint;
    const struct {
        int level;
        bool whole;
    } layings[] = {{1, false}, {2, false}, {2, true}, {3, false}, {3, true}};
    for (const auto& [level, whole] : layings) {
        const MedalLaying medal = level == 1 ? MedalLaying{1, 0} : medals[size_t(level - 2)];
        if (medal.perSide == 0)
            continue;
        const std::map<int, int> laid = level == 1 ? laidForBronze : LayForAMedal(bronze, medal, whole);
        const std::string laying = name + " " + std::to_string(medal.perSide) + (whole ? " whole" : "");
        for (const auto& [code, count] : laid)
            EXPECT_TRUE(budgets[size_t(code)] < 0 || count <= budgets[size_t(code)])
                << laying << ": code " << code;
        coRideComputeStats();
        EXPECT_TRUE(coCircuitIsClosed() && objectives.AllMet(0) && objectives.AllMet(1) &&
                    objectives.AllMet(level))
            << laying << (coCircuitIsClosed() ? ":" : " (open):") << Unmet(objectives, level);
        EXPECT_EQ(laid.at(coPieceCodeStraight), 2 * medal.perSide) << laying;
        EXPECT_TRUE(level == 3 || !objectives.AllMet(level + 1)) << laying;
    }

    // A player laying the hint's steps with its presses reads every size it names on the piece panel, in
    // feet and in metres, as each piece's presses are made (the next piece may blend its end by a
    // hundredth), and wins bronze at the first Finish Coaster.
    const lvMissionSteps pressed = lvPressedSteps(bronze, recipe.square);
    const auto layPressed = [&](std::span<const lvMissionStep> steps) {
        while (coCircuitPieceCount() > lvMissionStartPieces)
            coCircuitRemoveLast();
        lvLayMissionSteps(lvMissionSteps(steps.begin(), steps.end()));
    };
    layPressed(pressed);
    const std::string words = lvMissionStepWords(bronze, recipe.square);
    EXPECT_NE(hint.find(words), std::string::npos) << name << ": " << hint;
    const std::vector<std::vector<NamedSize>> named = NamedSizes(words);
    layPressed({});
    EXPECT_EQ(named.size(), pressed.size()) << name;
    EXPECT_FALSE(std::ranges::all_of(named, &std::vector<NamedSize>::empty)) << name;
    for (size_t i = 0; i < pressed.size(); ++i) {
        lvLayMissionSteps({pressed[i]});
        for (const bool metric : {false, true}) {
            coPrefs::SetBool(coPrefMetricUnits, metric);
            panel.SetStats(coCircuitLastPiece());
            const std::string shown = envStringToNarrow(panel.GetText()->GetText(0));
            for (const NamedSize& size : i < named.size() ? named[i] : std::vector<NamedSize>{})
                EXPECT_TRUE(PanelShows(shown, size.label, metric ? size.metres : size.feet))
                    << name << " piece " << i << ": " << size.label << " "
                    << (metric ? size.metres : size.feet) << " not on the panel:\n"
                    << shown;
        }
    }
    coPrefs::SetBool(coPrefMetricUnits, false);
    coCircuitTryClose();
    coRideComputeStats();
    EXPECT_TRUE(coCircuitIsClosed() && objectives.AllMet(0) && objectives.AllMet(1))
        << name << " laid with the hint's presses" << (coCircuitIsClosed() ? ":" : " (open):")
        << Unmet(objectives, 1);
    coRideSetPropTracking(false);
    return kinds;
}

class SteelDefinition : public coCoasterDefinition {
  public:
    std::string GetCoasterTypeName() const override { return "Steel"; }
};

// The world of a mission with neither props nor rings: no environment, no coaster type folders, the
// type's defaults.
struct BareWorld : coSavedCoasterServices {
    BareWorld() {
        coSetCoasterDefinition(&definition);
        coSetSavedCoasterServices(this);
    }
    ~BareWorld() override {
        coSetSavedCoasterServices(nullptr);
        coSetCoasterDefinition(nullptr);
    }
    void LoadCoasterDefinitions(const std::string&, const std::string&, int) override {}
    SteelDefinition definition;
};

using MissionContentInTheGame = coGameRunTest;

} // namespace

// Each shipped mission has its voice-over where the mission's fly-through finds it, speaking the mission's
// title and what it asks in at most 15 s; each of the builder's first eleven hints has its own, speaking
// the hint.
TEST(MissionContent, VoiceOversSpeakTheirTexts) {
    for (const lvMissionRecipe& recipe : lvMissionRecipes()) {
        const std::string voice = MissionVoice(recipe);
        coModeFlythrough flight;
        flight.SetVoiceFile(coBuiltTreeLocator("Data/Voice/Eng/" + voice));
        EXPECT_TRUE(flight.HasVoice()) << voice;
        const std::string speech = lvMissionSpeech(recipe);
        EXPECT_TRUE(speech.starts_with(recipe.title + std::string(". "))) << speech;
        ExpectSpoken(voice, speech);
        EXPECT_LE(VoiceSeconds(coBuiltTreeLocator("Data/Voice/Eng/" + voice)), 15.0) << voice;
    }
    for (u32 hint = 0; hint <= 10; ++hint) {
        char voice[16];
        std::snprintf(voice, sizeof voice, "fbvo%02u.wav", hint);
        ExpectSpoken(voice, Text("uimpfb.tsf", hint));
    }
}

// The medal question's texts and the track type's hint and title are there for every shipped mission.
TEST(MissionContent, EveryMissionHasItsTextsAndHint) {
    fsResetRootTable();
    for (const auto& [root, folder] :
         {std::pair{coRootText, "Data/Text/Eng"}, {coRootMissions, "Data/Missions"}})
        fsAddRootDirectory(root, coBuiltTreeLocator(folder));
    dbgLogCapture log;
    BareWorld world;
    for (const lvMissionRecipe& recipe : lvMissionRecipes()) {
        const std::string name = MissionName(recipe);
        // The medal question's texts, completed to gold: each names the mission and its own result.
        const char* const results[4] = {"complete", "bronze", "silver", "gold"};
        for (u32 level = 0; level < 4; ++level)
            for (const std::string& word : {std::string(recipe.title), std::string(results[level])})
                EXPECT_NE(Text("Missions/" + name + ".tsf", level).find(word), std::string::npos)
                    << name << " " << level;
        // The hint at the mission's number, its title (the coaster's name) further on.
        const std::string typeTexts = std::string(recipe.type) + ".tsf";
        EXPECT_EQ(Text(typeTexts, coCoasterNameOffset + static_cast<u32>(recipe.number)), recipe.title)
            << name;
        const std::string hint = Text(typeTexts, static_cast<u32>(recipe.number));
        EXPECT_GT(hint.size(), 40u) << name;
        // It reads as a guide's: the chain lift that every piece takes, how many presses turn a turn how
        // far, no "a high highest".
        const auto asks = [&](lvMissionPiece piece) { return std::ranges::count(recipe.pieces, piece) > 0; };
        EXPECT_EQ(hint.find("shortened 9 times to Angle ") != std::string::npos,
                  asks(lvMissionPiece::SideStep))
            << name;
        EXPECT_TRUE(hint.starts_with("Give each piece a chain lift")) << name;
        // A fountain to set to its burst says how, before the coaster is finished.
        EXPECT_EQ(hint.find("Before Finish Coaster, click the fountain") != std::string::npos,
                  recipe.feature == lvMissionFeature::PropEvent)
            << name;
        for (const char* odd :
             {"high highest", "low lowest", "high lowest", "low highest", "an S-turn and two S-turns"})
            EXPECT_EQ(hint.find(odd), std::string::npos) << name << ": " << hint;
    }
    fsResetRootTable();
}

// The table's rows keep the rules the writer checks; a row that breaks one is refused, saying what is wrong
// with it.
TEST(MissionContent, ARowThatBreaksARuleIsRefused) {
    for (const lvMissionRecipe& recipe : lvMissionRecipes())
        EXPECT_NO_THROW(lvCheckMissionRecipe(recipe)) << MissionName(recipe);
    const auto first = [](auto&& matches) { return *std::ranges::find_if(lvMissionRecipes(), matches); };
    const lvMissionRecipe gorge = first([](const lvMissionRecipe& recipe) {
        return recipe.place.ground == lvMissionGround::Gorge && recipe.medal == lvMissionMedal::Straights;
    });
    const lvMissionRecipe speed =
        first([](const lvMissionRecipe& recipe) { return recipe.medal == lvMissionMedal::Speed; });
    const lvMissionRecipe opener = first(IsOpener);
    std::vector<std::pair<lvMissionRecipe, std::string>> broken(7, {gorge, ""});
    broken[0].first.square.sideA = 45.0f;
    broken[0].second = "a locked side is longer than the longest straight";
    broken[1].first.square.cornerRadius = 5.0f;
    broken[1].second = "its square is too narrow to reach across the gorge";
    broken[2].first.medals[0].more = lvMedalMore::TopSpeed;
    broken[2].second = "a medal asks a speed of a Straights mission";
    broken[3].first.number = 9;
    broken[3].second = "its number is not its own from 1 to 8";
    broken[4] = {speed, "a medal asks straights of a speed mission"};
    broken[4].first.medals[1].more = lvMedalMore::StraightsInARow;
    broken[5] = {opener, "it opens its series but asks 1 of the ride's statistics, not two"};
    broken[5].first.win.pop_back();
    broken[6] = {opener, "it opens its series but is not its first mission"};
    broken[6].first.type = "Final";
    broken[6].first.number = 3;
    for (const auto& [recipe, why] : broken)
        try {
            lvCheckMissionRecipe(recipe);
            ADD_FAILURE() << why;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), MissionName(recipe) + ": " + why);
        }
}

// Every mission, loaded by the running game: the props are the themes' own, placed in the park; the
// rings are the ring list's, passed when the track's collision paths cross them, as the career builder
// finds them. Each is won by the steps its hint says, and its fly-through flies a smooth curve.
TEST_F(MissionContentInTheGame, EveryMissionIsWonByTheStepsItsHintSays) {
    std::multiset<std::string> kinds;
    Asked asked;
    coProgramSwitches switches;
    switches.frames = 1;
    switches.lastFrame = [&] {
        auto* panel = new coLocalStatsPalette;
        guiWindowMgr::AddWindow(panel);
        // The tally of what the medals ask leaves out the openers, which all ask for straights.
        for (const lvMissionRecipe& recipe : lvMissionRecipes())
            kinds.merge(ExpectWinnable(recipe, log.lines, *panel, IsOpener(recipe) ? nullptr : &asked));
        guiWindowMgr::DeleteWindow(panel);
    };
    EXPECT_EQ(coRunProgram("/w /skipvideos", switches), 0) << (log.lines.empty() ? "" : log.lines.back());
    // A fifth of the missions and more ask a speed that only accelerators give; the medals ask different
    // things from one mission to the next, none the same of more than a few.
    EXPECT_GE(asked.speeds, 10);
    for (const auto* lists : {&asked.silver, &asked.gold}) {
        EXPECT_GE(lists->size(), 14u);
        EXPECT_LE(std::ranges::max(*lists | std::views::values), 4);
    }
    EXPECT_EQ(std::tuple(kinds.count(typeid(coRingObjective).name()),
                         kinds.count(typeid(coPropProximityObjective).name()),
                         kinds.count(typeid(coPropOrderingObjective).name()),
                         kinds.count(typeid(coPropActivationEventObjective).name())),
              std::tuple(11u, 11u, 11u, 11u));
}

namespace {

// A mission's objectives, each named by its class with its statistic kind or piece code.
std::set<std::string> ObjectiveKeys(const std::vector<std::unique_ptr<coMissionObjective>>& objectives) {
    std::set<std::string> keys;
    for (const auto& pointer : objectives) {
        const coMissionObjective* objective = pointer.get();
        std::string key = typeid(*objective).name();
        if (const auto* stat = dynamic_cast<const coStatObjective*>(objective))
            key += " " + std::to_string(stat->GetKind());
        if (const auto* count = dynamic_cast<const coTrackCountObjective*>(objective))
            key += " " + std::to_string(count->GetCode());
        keys.insert(key);
    }
    return keys;
}

// The coaster setting of a mission file (its environment, its variant and its dock) and its starting
// track: the rounded length and kind of each piece.
std::pair<coCoasterData, std::vector<int>> StartOf(const fsLocator& mission) {
    gfFile file(mission, gfFileRead, gfByteOrderData);
    file.ReadBinHeaderBeforeChunks(nullptr);
    chBinReader reader(&file);
    std::pair<coCoasterData, std::vector<int>> start{};
    u32 id, size;
    u16 version;
    while (reader.BeginChunk(&id, &version, &size)) {
        if (id == coChunkCoasterData) {
            coReadCoasterData(reader, version, size, start.first);
        } else if (id == coChunkPieceList) {
            std::vector<std::unique_ptr<coCoasterPiece>> pieces;
            coReadCoasterPieces(reader, version, size, pieces);
            for (const auto& piece : pieces)
                start.second.insert(start.second.end(),
                                    {static_cast<int>(std::lround(piece->GetLength() * 10.0f)),
                                     coObjectivePieceKind(*piece)});
        }
        reader.EndChunk();
    }
    return start;
}

} // namespace

// The career is fifty challenges, not one: nearly every mission asks for its own set of objectives of
// every kind, among them many of the ride's statistics; a third and more ask for right turns, S-turns,
// loops or corkscrews; a fifth of them are built in the cavern; each has its own site and start.
TEST(MissionContent, TheMissionsAskForDifferentThings) {
    BareWorld world;
    fsResetRootTable();
    fsAddRootDirectory(coRootText, coBuiltTreeLocator("Data/Text/Eng"));
    std::map<std::set<std::string>, int> sets;
    std::set<std::string> all, classes;
    std::set<std::tuple<std::string, int, int, int, int, int, std::vector<int>>> starts; // site and start
    std::set<int> headings;
    std::vector<std::pair<std::string, coCoasterData>> docks;
    std::set<int> pieceCodes;
    int beyondTheSquare = 0;
    for (const lvMissionRecipe& recipe : lvMissionRecipes()) {
        std::vector<std::unique_ptr<coMissionObjective>> objectives;
        coReadMissionObjectives(coBuiltTreeLocator("Data/Missions/" + MissionName(recipe) + ".cmi"),
                                objectives);
        const std::set<std::string> keys = ObjectiveKeys(objectives);
        const auto [data, track] =
            StartOf(coBuiltTreeLocator("Data/Missions/" + MissionName(recipe) + ".cmi"));
        const auto round = [](float value) { return static_cast<int>(std::lround(value * 10.0f)); };
        starts.insert({data.environment, data.environmentIndex, round(data.dockPosition.x),
                       round(data.dockPosition.y), round(data.dockPosition.z), round(data.dockHeading),
                       track});
        headings.insert(round(data.dockHeading));
        docks.emplace_back(MissionName(recipe), data);
        ++sets[keys];
        all.insert(keys.begin(), keys.end());
        bool beyond = false;
        for (const auto& objective : objectives) {
            classes.insert(typeid(*objective).name());
            if (const auto* count = dynamic_cast<const coTrackCountObjective*>(objective.get())) {
                pieceCodes.insert(count->GetCode());
                beyond = beyond || count->GetCode() != coPieceCodeTurnLeft;
            }
        }
        beyondTheSquare += beyond ? 1 : 0;
    }
    EXPECT_EQ(classes.size(), 6u);
    EXPECT_EQ(pieceCodes, (std::set<int>{coPieceCodeTurnRight, coPieceCodeTurnLeft, coPieceCodeSTurn,
                                         coPieceCodeLoop, coPieceCodeCorkscrew}));
    EXPECT_GE(beyondTheSquare * 3, static_cast<int>(lvMissionRecipes().size()));
    const auto statKinds = std::count_if(all.begin(), all.end(), [](const std::string& key) {
        return key.starts_with(typeid(coStatObjective).name());
    });
    const auto unique =
        std::count_if(sets.begin(), sets.end(), [](const auto& set) { return set.second == 1; });
    const auto caverns =
        std::count_if(lvMissionRecipes().begin(), lvMissionRecipes().end(),
                      [](const lvMissionRecipe& recipe) { return recipe.site == lvMissionSite::Cavern; });
    fsResetRootTable();
    // Beside the ground, the pieces, the ring or fountains, what is counted: most missions' win levels.
    EXPECT_GE(unique, 20);
    EXPECT_GE(statKinds, 8);
    EXPECT_GE(caverns * 5, static_cast<long>(lvMissionRecipes().size()));
    // No two missions share their site and starting track; their docks face many ways, each as its ground
    // has it (along the gorge, across or down the slope, away from the hill or the cavern's wall).
    EXPECT_EQ(starts.size(), lvMissionRecipes().size());
    EXPECT_GE(headings.size(), 25u);
    // Nor their dock: on the same site two docks stand well apart or face clearly different ways.
    for (size_t i = 0; i < docks.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const coCoasterData &one = docks[i].second, &other = docks[j].second;
            const float turn = std::remainder(one.dockHeading - other.dockHeading, 2.0f * maPiF);
            EXPECT_TRUE(one.environment != other.environment ||
                        (one.dockPosition - other.dockPosition).Length() > 5.0f ||
                        std::fabs(turn) > coDegrees(15.0f))
                << docks[i].first << " and " << docks[j].first;
        }
}

namespace {

// The ground under a mission's solved circuit: at its station, its lowest and highest, the least the track
// stands over it, and the plane that fits it best: how steep it is and how far the ground strays from it.
struct GroundUnder {
    float station = 0.0f, low = maMaxFloat, high = -maMaxFloat, clearance = maMaxFloat;
    float steepness = 0.0f, stray = 0.0f;
};

GroundUnder MeasureGround(const lvMissionRecipe& recipe) {
    const auto ground = [&](const maVector3d& at) {
        return recipe.site == lvMissionSite::Cavern ? toolCavernHeight(at.x, at.z)
                                                    : toolMountainHeight(at.x, at.z);
    };
    GroundUnder under;
    std::vector<maVector3d> points; // the ground under the track, each a unit or so apart
    for (int i = 0; i < coCircuitPieceCount(); ++i) {
        const coCoasterPiece& piece = *coCircuitPieceAt(i);
        for (float s = 0.0f; s <= piece.GetLength(); s += 1.0f) {
            const maVector3d at = piece.PointAt(s / piece.GetLength());
            points.emplace_back(at.x, ground(at), at.z);
            under.low = std::min(under.low, points.back().y);
            under.high = std::max(under.high, points.back().y);
            under.clearance = std::min(under.clearance, at.y - points.back().y);
        }
    }
    const coCoasterPiece& station = *coCircuitFirstPiece();
    under.station = ground(station.PointAt(0.5f));
    // The plane by least squares about the points' mean.
    maVector3d mean(0.0f, 0.0f, 0.0f);
    for (const maVector3d& point : points)
        mean = mean + point * (1.0f / static_cast<float>(points.size()));
    float xx = 0, xz = 0, zz = 0, xy = 0, zy = 0;
    for (const maVector3d& point : points) {
        const maVector3d d = point - mean;
        xx += d.x * d.x, xz += d.x * d.z, zz += d.z * d.z, xy += d.x * d.y, zy += d.z * d.y;
    }
    const float det = xx * zz - xz * xz, bx = (xy * zz - zy * xz) / det, bz = (zy * xx - xy * xz) / det;
    under.steepness = std::hypot(bx, bz);
    for (const maVector3d& point : points) {
        const maVector3d d = point - mean;
        under.stray = std::max(under.stray, std::fabs(d.y - bx * d.x - bz * d.z));
    }
    return under;
}

} // namespace

// The missions stand on different ground, each of its kind as the shipped dock has it: across the gorge the
// ground falls far below the station between rims; on the slope it falls evenly; on the hill's flank and the
// cavern's rising floor it falls away from the station; the openers stay on the flat. The track clears the
// ground everywhere and the station stands on it; each track type meets several kinds.
TEST(MissionContent, TheMissionsStandOnDifferentGround) {
    BareWorld world;
    std::map<lvMissionGround, int> counts;
    std::map<std::string, std::set<lvMissionGround>> perType;
    for (const lvMissionRecipe& recipe : lvMissionRecipes()) {
        const std::string name = MissionName(recipe);
        lvLayMissionSolution(recipe, lvGoldStraightsPerSide);
        const coCoasterPiece& station = *coCircuitFirstPiece();
        const maVector3d dock = station.PointAt(0.5f);
        EXPECT_LT((StartOf(coBuiltTreeLocator("Data/Missions/" + name + ".cmi")).first.dockPosition - dock)
                      .Length(),
                  0.1f)
            << name;
        const GroundUnder under = MeasureGround(recipe);
        coCircuitClear();
        EXPECT_GT(under.clearance, 2.9f) << name;
        EXPECT_LT(dock.y - under.station, 8.1f) << name;
        const float drop = under.station - under.low;
        switch (recipe.place.ground) {
        case lvMissionGround::Flat:
            EXPECT_LT(under.high - under.low, 6.0f) << name;
            break;
        case lvMissionGround::Gorge:
            EXPECT_TRUE(drop > 18.0f && under.stray > 6.0f) << name << ": " << drop << ", " << under.stray;
            break;
        case lvMissionGround::Slope:
            EXPECT_TRUE(under.high - under.low > 8.0f && under.steepness > 0.08f && under.stray < 4.0f)
                << name << ": " << under.high - under.low << ", " << under.steepness << ", " << under.stray;
            break;
        case lvMissionGround::Hill:
            EXPECT_TRUE(under.station > under.high - 1.0f && drop > 12.0f)
                << name << ": " << under.station << ", " << under.high << ", " << drop;
            break;
        case lvMissionGround::CavernFloor: // the station's own side follows the floor round
            EXPECT_TRUE(under.station > under.high - 2.5f && drop > 4.0f)
                << name << ": " << under.station << ", " << under.high << ", " << drop;
            break;
        }
        ++counts[recipe.place.ground];
        perType[recipe.type].insert(recipe.place.ground);
    }
    EXPECT_EQ(counts.size(), 5u);
    for (const auto& [ground, count] : counts)
        EXPECT_GE(count, 3) << static_cast<int>(ground);
    for (const auto& [type, grounds] : perType)
        EXPECT_TRUE(type == "Final" || grounds.size() >= 4u) << type;
}

TEST(MissionContent, TheDamagedCareerSaveHasItsErrorText) {
    const gfTextSet texts(coBuiltTreeLocator("Errors/Eng/coErrors.tsf"), gfTextSetNumber, true);
    EXPECT_NE(envStringToNarrow(texts.GetText(7)).find("SaveFile.isf.bad"), std::string::npos);
}

// The career builder heads its objectives list with this text; an empty one leaves a blank red row.
TEST(MissionContent, TheObjectivesListHasItsTitle) {
    const gfTextSet texts(coBuiltTreeLocator("Data/Text/Eng/uiop.tsf"), gfTextSetNumber, true);
    EXPECT_GT(texts.GetText(46).GetLength(), 0u);
}

// Every statistic objective ends in its unit, in the units the player chose, and a ride time (10 s here)
// in minutes and seconds alone; none shows a bare format.
TEST(MissionContent, StatisticObjectivesNameTheirUnits) {
    const gfTextSet texts(coBuiltTreeLocator("Data/Text/Eng/uiop.tsf"), gfTextSetNumber, true);
    const bool chosen = coPrefs::GetBool(coPrefMetricUnits);
    const std::string speed[] = {"mph", "km/h"}, length[] = {"ft", "m"}, g[] = {"G", "G"},
                      time[] = {"than 0:10.0", "than 0:10.0"};
    const std::string* units[coStatObjectiveKindCount] = {speed, speed,  speed, g, g, length, length,
                                                          time,  length, g,     g, g, g};
    for (const int metric : {0, 1}) {
        coPrefs::SetBool(coPrefMetricUnits, metric == 1);
        for (int kind = 0; kind < coStatObjectiveKindCount; ++kind)
            for (const bool above : {true, false}) {
                const std::string text =
                    envStringToNarrow(coStatObjective(kind, above, 10.0f, texts).GetDescription());
                EXPECT_TRUE(text.ends_with(" " + units[kind][metric])) << text;
                EXPECT_EQ(text.find('%'), std::string::npos) << text;
            }
    }
    coPrefs::SetBool(coPrefMetricUnits, chosen);
}
