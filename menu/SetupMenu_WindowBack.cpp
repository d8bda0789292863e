// The back button beside the automatic layout: it never covers a button unless the person put it there.
#include "menu/SetupMenu_Window.h"

#include "core/MenuLayout.h"
#include "core/Pubfunction.h"
#include "model/CustomClass.h"
#include "model/MenuObjects.h"

namespace {

MenuLayout::TBounds BoundsOf(const TControl* Control) {
    return {Control->GetLeft(), Control->GetTop(), Control->GetWidth(), Control->GetHeight()};
}

std::vector<MenuLayout::TBounds> BoundsOf(const std::vector<TControl*>& Controls) {
    std::vector<MenuLayout::TBounds> boxes;
    for (const TControl* c : Controls) boxes.push_back(BoundsOf(c));
    return boxes;
}

// A button made smaller by the layout draws its picture anew into its smaller box.
void ResizeButton(TControl* Button, int Width, int Height) {
    if (Button->GetWidth() == Width && Button->GetHeight() == Height) return;
    if (auto* chapter = dynamic_cast<TSubButtonImage*>(Button)) {
        chapter->SetSize(Width, Height);
    } else if (auto* title = dynamic_cast<TButtonImage*>(Button)) {
        title->SetPicture(title->Clip != nullptr ? title->Clip->Picture : nullptr, Width, Height);
    } else {
        Button->SetBounds(Button->GetLeft(), Button->GetTop(), Width, Height);
    }
}

// The back cells moved to a free place; unchanged when none is free.
void MoveBackOffButtons(int& BackX, int& BackY, const std::vector<TControl*>& Buttons, int BackWidth, int BackHeight,
                        int PreviewHeight, int SafeDistance) {
    const auto place = MenuLayout::FreeBackPlace({BackX, BackY}, BackWidth, BackHeight, BoundsOf(Buttons),
                                                 PreviewHeight, SafeDistance);
    if (!place) return;
    BackX = place->x;
    BackY = place->y;
}

}  // namespace

void TSetupMenuWindow::LayOutButtons(const std::vector<TControl*>& Buttons, int BackWidth, int BackHeight,
                                     int PreviewHeight, int SafeDistance) {
    std::vector<MenuLayout::TBounds> boxes = BoundsOf(Buttons);
    MenuLayout::LayOutGrid(boxes, BackWidth, BackHeight, PreviewHeight, SafeDistance);
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        ResizeButton(Buttons[i], boxes[i].Width, boxes[i].Height);
        Buttons[i]->SetLeft(boxes[i].Left);
        Buttons[i]->SetTop(boxes[i].Top);
    }
}

void TSetupMenuWindow::KeepTitleBackOffButtons() {
    if (TitleMenu.b_BackPlacedByUser) return;
    std::vector<TControl*> buttons;
    for (TClipInfo* clip : ClipInfo)
        if (clip->TitleButton != nullptr) buttons.push_back(clip->TitleButton);
    MoveBackOffButtons(TitleMenu.i_TitleBackX, TitleMenu.i_TitleBackY, buttons, TitleMenu.i_BackWidth,
                       TitleMenu.i_BackHeight, PreviewHeight(), i_CreateMenuSafeDistance);
    if (BackXCell() == &TitleMenu.i_TitleBackX) PlaceBackImage(BackImage->GetVisible());
}

// A chapter menu is laid out when it is made, before anyone could have moved its back button.
void TSetupMenuWindow::KeepChapterBackOffButtons(TSubChapter* Menu) {
    if (Menu == nullptr) return;
    const std::vector<TControl*> buttons(Menu->Buttons.begin(), Menu->Buttons.end());
    MoveBackOffButtons(Menu->i_BackX, Menu->i_BackY, buttons, TitleMenu.i_BackWidth, TitleMenu.i_BackHeight,
                       PreviewHeight(), i_CreateMenuSafeDistance);
    if (BackXCell() == &Menu->i_BackX) PlaceBackImage(BackImage->GetVisible());
}
