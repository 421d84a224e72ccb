/*
 * Runs a two-page career menu. Each page holds a radio group of track types and, for each track
 * type, a radio group of missions named after it. SetCareerResults stores each page's completion
 * bits, grades and counts, writes the medal tallies and can reveal the Final track type. Think
 * notes the selected buttons before the base container handles input. Update then compares the
 * selections after input: it switches career, rebuilds the mission list (which buttons are enabled
 * and which is selected) or refreshes the mission details (Start Again, objectives text, grade
 * label). The first Update refreshes both whatever was selected.
 */
#include "Source/Screens/coCareerMenu.h"

#include "Engine/App/Fs/fsFileSystem.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/GUI/Gui/guiCheckbox.h"
#include "Engine/GUI/Gui/guiRadioGroup.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Source/Career/coDescriptionFormat.h"
#include "Source/Career/coMissionFile.h"
#include "Source/Screens/coReportException.h"
#include "Source/Screens/coScreenScript.h"
#include "Source/Screens/coSelectTrackwrightMenu.h"
#include "Source/Settings/coPaths.h"

#include <algorithm>
#include <charconv>
#include <typeinfo>

namespace {

constexpr const char* kScript = "uicm";
// One entry per career page, in page order; m_pages and the title windows are indexed by the same
// page number.
constexpr const char* kPageNames[coCareerCount] = {"Coaster", "Vantorex1"};
constexpr const char* kTitles[coCareerCount] = {"Coaster Title", "Vantorex1 Title"};
// Indexed by coMissionGrade from 0 to 4; grades 2 to 4 are the medals that SetCareerResults counts
// as medals[grade - 2].
constexpr const char* kGradeLabels[] = {"InComplete", "Complete", "Bronze", "Silver", "Gold"};
// Objectives beyond these are left out of the text.
constexpr size_t kListedObjectives = 11;
// Ids in the uiop.tsf text set: the line for exactly one hidden objective, and the line that has
// the hidden count formatted into it.
constexpr u32 kOneHiddenText = 48;
constexpr u32 kHiddenCountText = 49;

void SetText(const guiContainer& parent, const char* name, const envString& text) {
    coFindWidget<guiText>(parent, kScript, name, "Text")->SetText(text, 0);
}

void ShowAndEnable(guiWindow* window, bool on) {
    window->SetEnabled(on);
    window->SetVisible(on);
}

// No selection gives an empty name, which later lookups treat as an unknown track type or mission.
std::string NameOf(const guiWindow* button) {
    return button ? button->GetName() : std::string();
}

// Compares exact dynamic types, so a class derived from either objective type is listed like any
// other objective.
bool IsHiddenObjective(const coMissionObjective& objective) {
    return typeid(objective) == typeid(coPropProximityObjective) ||
           typeid(objective) == typeid(coPropOrderingObjective);
}

} // namespace

// The grade and completion tables start at one empty entry per page, so page indexing is valid
// before any results arrive. The windows looked up below are not kept; later code reaches them
// through FindChild.
coCareerMenu::coCareerMenu() : m_grades(coCareerCount), m_completion(coCareerCount) {
    coLoadScreenScript(kScript, "uicm.tsf", this);
    for (i32 page = 0; page < coCareerCount; ++page)
        m_pages[page] = coFindWidget<guiContainer>(*this, kScript, kPageNames[page], "Container");
    for (const char* name : {"Decrease", "Increase", "Start Again", "Trackwright", "Trackwright Ranking",
                             "Objectives", kTitles[0], kTitles[1]})
        coFindWidget<guiWindow>(*this, kScript, name, "Window");
    for (const char* label : kGradeLabels)
        coFindWidget<guiWindow>(*this, kScript, label, "Window");
    // The mission group starts as the page's "Classic" group and is replaced by the first
    // RefreshTrackType that finds a group named after the selected track type.
    m_trackTypes = PageGroup(m_currentPage, "TrackType");
    m_missions = PageGroup(m_currentPage, "Classic");
}

coCareerMenu::~coCareerMenu() {
    DeleteAllChildren();
}

guiRadioGroup* coCareerMenu::PageGroup(i32 page, const std::string& name) const {
    return coFindWidget<guiRadioGroup>(*m_pages[page], kScript, name.c_str(), "RadioGroup");
}

// Mission buttons are numbered from 1 and named like "Mission3.cmi" for number 3; a missing child
// or one that is not a checkbox gives null.
guiCheckbox* coCareerMenu::MissionButton(const guiRadioGroup& group, i32 number) {
    return dynamic_cast<guiCheckbox*>(group.FindChild(("Mission" + std::to_string(number) + ".cmi").c_str()));
}

std::string coCareerMenu::GetSelectedTrackType() const {
    return NameOf(m_trackTypes->GetSelectedButton());
}

std::string coCareerMenu::GetSelectedMission() const {
    return NameOf(m_missions->GetSelectedButton());
}

// The ranking suffix appears only once results have been set. The completed count comes from the
// current page, or is 0 when the counts are shorter than the page index.
void coCareerMenu::SetTrackwright(const envString& profile) {
    m_profile = profile;
    SetText(*this, "Trackwright", profile);
    envString ranking;
    if (!m_counts.empty()) {
        const i32 completed =
            static_cast<size_t>(m_currentPage) < m_counts.size() ? m_counts[m_currentPage] : 0;
        const gfTextSet texts(coScreenTextSet("uisi.tsf"), gfTextSetNumber, true);
        ranking = envString(" - ");
        ranking.Append(texts.GetText(coRankingTextId(completed)));
    }
    SetText(*this, "Trackwright Ranking", ranking);
}

void coCareerMenu::ShowPage(i32 page, bool shown) {
    ShowAndEnable(m_pages[page], shown);
}

// An out-of-range page changes nothing. m_keepMission tells the next RefreshTrackType to keep this
// mission selected instead of jumping to the first unfinished one.
void coCareerMenu::SetCareerPage(i32 page, const std::string& trackType, const std::string& mission) {
    if (page < 0 || page >= coCareerCount)
        return;
    ShowPage(m_currentPage, false);
    m_currentPage = page;
    ShowPage(page, true);
    SetTrackwright(m_profile);
    for (i32 p = 0; p < coCareerCount; ++p)
        FindChild(kTitles[p])->SetVisible(p == page);
    m_trackTypes = PageGroup(page, "TrackType");
    m_trackTypes->SelectByName(trackType);
    if (auto* missions = dynamic_cast<guiRadioGroup*>(m_pages[page]->FindChild(trackType.c_str()))) {
        missions->SelectByName(mission);
        m_keepMission = true;
    }
}

// The inputs are copied and then resized to one entry per page, so a short vector leaves empty
// maps for the missing pages. For example, grades {2, 4, 4, 1} give one bronze, no silver and two
// gold. The Final track type is only ever shown here, never hidden again.
void coCareerMenu::SetCareerResults(const std::vector<coCareerCompletionMap>& completion,
                                    const std::vector<coCareerGradeMap>& grades,
                                    const std::vector<i32>& counts) {
    m_completion = completion;
    m_grades = grades;
    m_counts = counts;
    m_completion.resize(coCareerCount);
    m_grades.resize(coCareerCount);
    for (i32 page = 0; page < coCareerCount; ++page) {
        i32 medals[3] = {};
        for (const auto& [trackType, missionGrades] : m_grades[page])
            for (const coMissionGrade grade : missionGrades)
                if (grade >= 2 && grade <= 4)
                    ++medals[grade - 2];
        const char* fields[] = {"NumBronze", "NumSilver", "NumGold"};
        for (int m = 0; m < 3; ++m)
            SetText(*m_pages[page], fields[m], envString(std::to_string(medals[m]).c_str()));
        if (static_cast<size_t>(page) < m_counts.size() && m_counts[page] >= 3)
            if (guiWindow* finalType = PageGroup(page, "TrackType")->FindChild("Final"))
                ShowAndEnable(finalType, true);
    }
    SetTrackwright(m_profile);
}

// The selections must be taken before the base Think so that Update can see what this frame's
// input changed.
void coCareerMenu::Think() {
    m_previousTrackType = m_trackTypes->GetSelectedButton();
    m_previousMission = m_missions->GetSelectedButton();
    guiContainer::Think();
    Update();
}

// After SwitchCareer, m_trackTypes belongs to the other page, so its selection is compared with a
// button from the old page and normally triggers RefreshTrackType.
void coCareerMenu::Update() {
    if (FindChild("Decrease")->GetState() == guiStateReleased ||
        FindChild("Increase")->GetState() == guiStateReleased)
        SwitchCareer();
    if (m_firstUpdate || m_trackTypes->GetSelectedButton() != m_previousTrackType)
        RefreshTrackType();
    if (m_firstUpdate || m_missions->GetSelectedButton() != m_previousMission)
        RefreshMission();
}

// Flipping every title's visibility keeps the titles in step only while exactly one of them is
// visible, as SetCareerPage leaves them.
void coCareerMenu::SwitchCareer() {
    ShowPage(m_currentPage, false);
    m_currentPage = m_currentPage == 0 ? 1 : 0;
    SetTrackwright(m_profile);
    ShowPage(m_currentPage, true);
    for (const char* title : kTitles)
        FindChild(title)->SetVisible(!FindChild(title)->IsVisible());
    m_trackTypes = PageGroup(m_currentPage, "TrackType");
}

// A track type with no entry counts as having no missions done.
std::bitset<coCareerMissionCount> coCareerMenu::CompletedMissions(const envString& trackType) const {
    const coCareerCompletionMap& map = m_completion[m_currentPage];
    const auto found = map.find(trackType);
    return found == map.end() ? std::bitset<coCareerMissionCount>() : found->second;
}

// If no group is named after the track type, the current mission group stays. Clearing
// m_previousMission makes Update's mission check differ, so RefreshMission runs in the same
// Update.
void coCareerMenu::RefreshTrackType() {
    m_previousTrackType = m_trackTypes->GetSelectedButton();
    const std::string trackType = NameOf(m_previousTrackType);
    auto* missions = dynamic_cast<guiRadioGroup*>(m_pages[m_currentPage]->FindChild(trackType.c_str()));
    if (!missions)
        return;
    ShowAndEnable(m_missions, false);
    m_missions = missions;
    ShowAndEnable(m_missions, true);
    m_previousMission = nullptr;

    const std::bitset<coCareerMissionCount> done = CompletedMissions(envString(trackType.c_str()));
    bool selectFirstOpen = !m_keepMission;
    m_keepMission = false;
    // Capped at kMaxMissions, the bound that the bits and the grade arrays are indexed by.
    const i32 count = std::min(m_missions->GetButtonCount(), kMaxMissions);
    for (i32 i = 0; i < count; ++i) {
        guiCheckbox* button = MissionButton(*m_missions, i + 1);
        if (!button)
            continue;
        guiWindow* text = button->FindChild("Text");
        if (selectFirstOpen && !done[i]) {
            m_missions->SetSelection(i);
            selectFirstOpen = false;
        }
        // Completed missions and the first three are always open. A later mission also needs
        // missions 1 and 2 and the one before it done. For example, with bits {1,1,0}, the fourth
        // mission is closed and the third is open.
        button->SetEnabled(done[i] || i < 3 || (done[0] && done[1] && done[i - 1]));
        if (text)
            text->SetVisible(done[i]);
    }
    // When every listed mission is done and nothing was kept, the last one is selected.
    if (selectFirstOpen && count > 0)
        m_missions->SetSelection(count - 1);
}

// Clearing m_firstUpdate ends the forced refreshes. Start Again is enabled only when the profile
// and track-type folders exist under the saves root and the mission file exists inside them.
void coCareerMenu::RefreshMission() {
    m_firstUpdate = false;
    m_previousMission = m_missions->GetSelectedButton();
    const std::string trackType = NameOf(m_previousTrackType);
    const std::string mission = NameOf(m_previousMission);

    fsLocator attempt = fsGetRootDirectory(coRootSaves, 0);
    bool saved = true;
    for (const envString& part : {m_profile, envString(trackType.c_str())}) {
        attempt.AppendComponent(part);
        saved = saved && fsDirectoryExists(attempt);
    }
    attempt.AppendComponent(envString(mission.c_str()));
    FindChild("Start Again")->SetEnabled(saved && fsFileExists(attempt));

    SetText(*this, "Objectives", ObjectivesText(trackType, mission));

    // The previous label is hidden first, so at most one grade label shows. A missing track type
    // or an index outside [0, kMaxMissions) reads as grade 0.
    if (m_gradeLabel)
        m_gradeLabel->SetVisible(false);
    m_gradeLabel = nullptr;
    const coCareerGradeMap& grades = m_grades[m_currentPage];
    const auto found = grades.find(envString(trackType.c_str()));
    const i32 index = m_missions->GetSelection();
    const coMissionGrade grade =
        found != grades.end() && index >= 0 && index < kMaxMissions ? found->second[index] : 0;
    if (grade >= 0 && grade <= 4) {
        m_gradeLabel = FindChild(kGradeLabels[grade]);
        m_gradeLabel->SetVisible(true);
    }
}

void coCareerMenu::ReadObjectives(const fsLocator& file,
                                  std::vector<std::unique_ptr<coMissionObjective>>& out) {
    coReadMissionObjectives(file, out);
}

// The mission file lies at the missions root, then the track type, then the mission. Hidden
// objectives among the first kListedObjectives collapse into a single line, for example three of
// them into one line formatted with 3.
envString coCareerMenu::ObjectivesText(const std::string& trackType, const std::string& mission) {
    fsLocator file(coRootMissions);
    file.AppendComponent(envString(trackType.c_str()));
    file.AppendComponent(envString(mission.c_str()));
    std::vector<std::unique_ptr<coMissionObjective>> objectives;
    try {
        ReadObjectives(file, objectives);
    } catch (...) {
        objectives.clear();
        // A missing or damaged mission is said once; the menu goes on without its objectives.
        if (m_reported.insert(trackType + "/" + mission).second)
            coReportCurrentException();
    }
    envString text;
    i32 hidden = 0;
    for (size_t i = 0; i < objectives.size() && i < kListedObjectives; ++i) {
        if (IsHiddenObjective(*objectives[i])) {
            ++hidden;
            continue;
        }
        text.Append(envString("*"));
        text.Append(objectives[i]->GetDescription());
        text.Append(envString("\n"));
    }
    if (hidden > 0) {
        const gfTextSet texts(coScreenTextSet("uiop.tsf"), gfTextSetNumber, true);
        text.Append(envString("*"));
        if (hidden == 1)
            text.Append(texts.GetText(kOneHiddenText));
        else
            text.Append(coFormatDescription(texts.GetText(kHiddenCountText), {hidden}));
        text.Append(envString("\n"));
    }
    return text;
}

// The result is true when there is no track type or no completion entry. Otherwise it is true only
// if every listed mission except the selected one is done and the selected one is not. For
// example, with bits {1,0,1}, selecting mission 2 gives true and selecting mission 1 gives false.
bool coCareerMenu::IsClosingMission() const {
    const std::string trackType = NameOf(m_previousTrackType);
    const coCareerCompletionMap& map = m_completion[m_currentPage];
    const auto found = map.find(envString(trackType.c_str()));
    if (trackType.empty() || found == map.end())
        return true;
    // No mission number: the mission itself is not among the bits.
    const i32 mission = coMissionNumber(GetSelectedMission()) - 1;
    const i32 count = std::min(m_missions->GetButtonCount(), kMaxMissions);
    for (i32 i = 0; i < count; ++i) {
        if (i == mission ? found->second[i] : !found->second[i])
            return false;
    }
    return true;
}
