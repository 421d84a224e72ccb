/*
 * Builds a palette of dock icons, one for each theme category that has a dock style for the
 * current coaster type and a "Tracks" folder under the themes root. The constructor lays out fixed
 * frame pieces, a disabled caption bar and a hidden preview image, then AddItem places each
 * category's icon in a three-column grid and records its preview file at the same index.
 * GetItemName reports the first released icon and resets it. Think runs the base update first,
 * then shows the preview of whichever icon is hovered.
 */
#include "Source/Palettes/coDockPalette.h"

#include "Engine/App/Fs/fsFileSystem.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/GUI/Gui/guiButton.h"
#include "Engine/GUI/Gui/guiImage.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Source/Screens/coPaletteImage.h"
#include "Source/Screens/coScreenScript.h"
#include "Source/Settings/coPaths.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/World/coPropTemplateList.h"
#include "Source/World/coThemeList.h"

#include <memory>

namespace {

// Width of the left frame strip, and also the offset that every icon's x position starts from in
// AddItem.
constexpr i32 kLeftWidth = 32;

// Path under the themes root of the form category/Icons/file.
fsLocator ThemeFile(const envString& category, const char* file) {
    fsLocator locator(coRootThemes);
    locator.AppendComponent(category);
    locator.AppendComponent("Icons");
    locator.AppendComponent(file);
    return locator;
}

fsLocator DefaultFile(const char* file) {
    fsLocator locator(coRootThemes);
    locator.AppendComponent(file);
    return locator;
}

// A decorative frame image from the "uipp" GUI folder: only state 0 gets a picture, the piece is
// put in that state and left disabled.
std::unique_ptr<guiImage> MakeFramePiece(const char* name, i32 width, i32 height, const maVector3d& position,
                                         const char* file) {
    auto piece = std::make_unique<guiImage>();
    piece->SetName(name);
    piece->SetSize(width, height);
    piece->SetPosition(position);
    coSetPaletteImage(*piece, coRootGuiFile("uipp", file), 0);
    piece->SetState(0);
    piece->SetEnabled(false);
    return piece;
}

} // namespace

// Keeps categories in list order; one is dropped if it has no dock style for coasterType or its
// "Tracks" folder is missing. An empty result yields a palette with no icons.
std::vector<envString> coDockCategories(const envString& coasterType) {
    std::vector<envString> categories;
    for (int c = 0; c < coPropTemplateList::GetCategoryCount(); ++c) {
        const envString& name = coPropTemplateList::GetCategoryName(c);
        if (!coPropTemplateList::HasDockStyle(c, coasterType))
            continue;
        fsLocator tracks = fsGetRootDirectory(coRootThemes, 0);
        tracks.AppendComponent(name);
        tracks.AppendComponent("Tracks");
        if (fsDirectoryExists(tracks))
            categories.push_back(name);
    }
    return categories;
}

coDockPalette::coDockPalette() : m_paletteFont(g2dFont::GetByTextId(1, 14)) {
    const std::vector<envString> categories =
        coDockCategories(envString(coGetCoasterDefinition().GetCoasterTypeName().c_str()));
    const i32 n = static_cast<i32>(categories.size());
    // Category count divided by three, rounded up: 4 categories give (4+2)/3 = 2 rows, and none
    // give 0 rows, which leaves the grid and side pieces zero high.
    const i32 rows = (n + 2) / 3;
    // Rows are 32 high, the same spacing AddItem uses between icons.
    const i32 gridHeight = 32 * rows;

    SetSize(160, gridHeight + 150);
    SetJustification(0, 4);
    SetPosition({-10.0f, 25.0f, 0.95f});

    // The top ends where the icon grid begins, so the icons show whole below it.
    auto top = MakeFramePiece("Top", 120, 16, {20.0f, 48.0f, 0.9f}, "uipptp_i.png");
    auto left = MakeFramePiece("Left", kLeftWidth, gridHeight, {11.0f, 64.0f, 0.0f}, "uipplr_i.png");
    auto right = MakeFramePiece("Right", 32, gridHeight, {12.0f, 64.0f, 0.0f}, "uipplr_i.png");
    right->SetJustification(1, 3);
    auto bottoms = MakeFramePiece("Bottoms", 121, 64, {19.0f, 0.0f, 1.0f}, "uippbm_i.png");
    bottoms->SetJustification(0, 4);
    auto grid = MakeFramePiece("Grid", 96, gridHeight, {32.0f, 64.0f, 1.0f}, "uippgd_i.png");
    // The cell picture repeats three times across and once a row down.
    grid->SetTile(3.0f, static_cast<f32>(rows), 0);

    auto bar = std::make_unique<guiButton>();
    bar->SetName("Bar");
    bar->SetSize(128, 32);
    bar->SetJustification(0, 4);
    // The bar stays disabled, so the disabled state shows the same picture and caption.
    for (const i32 state : {0, 5})
        coSetPaletteImage(*bar->GetImage(), coRootGuiFile("uipp", "uippbr_i.png"), state);
    guiText* caption = bar->GetText();
    caption->SetDefaultFont(m_paletteFont);
    caption->SetTextureSize(128, 32);
    caption->SetDefaultXOffset(1);
    caption->SetDefaultColor({255, 255, 255});
    caption->SetPosition({25.0f, 9.0f, 0.92f});
    const envString title = gfTextSet(coScreenTextSet("uipp.tsf"), gfTextSetNumber, true).GetText(1);
    for (const i32 state : {0, 5})
        caption->SetText(title, state);
    bar->SetState(0);
    bar->SetEnabled(false);
    bar->SetPosition({15.0f, 59.0f, 0.93f});

    auto preview = std::make_unique<guiImage>();
    // Sized from the 121 by 64 bottom piece, 24 narrower and 10 shorter.
    preview->SetSize(121 - 24, 64 - 10);
    preview->SetJustification(0, 4);
    preview->SetPosition({32.0f, 5.0f, 0.0f});
    preview->SetEnabled(false);
    // Stays hidden until Think finds a hovered icon.
    preview->SetVisible(false);

    // The moved-from pointers are empty afterwards; only the grid and preview pointers that
    // AddChild returns are kept.
    for (auto* piece : {&top, &left, &right, &bottoms})
        AddChild(std::move(*piece));
    AddChild(std::move(bar));
    m_gridImage = AddChild(std::move(grid));
    m_previewImage = AddChild(std::move(preview));
    // Icons are added after the frame, with k as the grid index.
    for (i32 k = 0; k < n; ++k)
        AddItem(categories[static_cast<size_t>(k)], k);
}

// Children are deleted first, while the font that the bar's caption uses is still held.
coDockPalette::~coDockPalette() {
    DeleteAllChildren();
    g2dFont::Release(m_paletteFont);
}

// Icon k goes to column k % 3 and row k / 3 of 32-wide cells: k = 4 lands at x = 32 + 32 + 2 = 66
// and y = 32 + 66 = 98. States 0, 1 and 3 use the theme's dock icon, or the default one if the
// theme has none.
void coDockPalette::AddItem(const envString& category, i32 k) {
    auto item = std::make_unique<guiImage>();
    item->SetSize(28, 28);
    item->SetName(envStringToNarrow(category).c_str());
    coSetPaletteImageOr(*item, ThemeFile(category, "dock_i.png"), DefaultFile("dckdef_i.png"), {0, 1, 3});
    item->SetColor({170, 170, 170}, 0);
    item->SetColor({65, 65, 65}, 3);
    envString display;
    coThemeList::GetDisplayName(display, category);
    item->SetToolTipText(display);
    item->SetState(0);
    item->SetPosition(
        {static_cast<f32>((k % 3) * 32 + kLeftWidth + 2), static_cast<f32>((k / 3) * 32 + 66), 0.9f});
    // m_items and m_previewFiles grow together, so index i of one matches index i of the other,
    // which Think relies on.
    m_items.push_back(AddChild(std::move(item)));
    m_previewFiles.push_back(ThemeFile(category, "dock_pd.png"));
}

// Sets name to the first released icon's category and returns it to idle, so one click is reported
// only once; false when no icon is released.
bool coDockPalette::GetItemName(std::string& name) {
    for (guiImage* item : m_items)
        if (item->GetState() == guiStateReleased) {
            name = item->GetName();
            item->SetState(guiStateIdle);
            return true;
        }
    return false;
}

void coDockPalette::Think() {
    // Runs first so the item states read below are current for this frame.
    guiContainer::Think();
    const auto hovered = [](const guiImage* item) {
        const i32 state = item->GetState();
        return state == guiStateOver || state == guiStatePressed || state == guiStateHeld;
    };
    if (m_hoveredItem && !hovered(m_hoveredItem)) {
        m_previewImage->SetVisible(false);
        m_hoveredItem = nullptr;
    }
    // Every hovered icon reloads the preview each frame; if several count as hovered, the last one
    // in the list wins.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!hovered(m_items[i]))
            continue;
        m_hoveredItem = m_items[i];
        m_previewImage->SetVisible(true);
        coSetPaletteImageOr(*m_previewImage, m_previewFiles[i], DefaultFile("dckdefpd.png"), 0);
        m_previewImage->SetState(0);
    }
}
