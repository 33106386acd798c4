// TToolBar, TToolButton and TImageList: a row of flat buttons with pictures from an image list. The bar
// places its visible buttons left to right in the order they were put in, each ButtonWidth x ButtonHeight,
// a separator as wide as it is made (6 pixels unless set); a button hidden, shown or put in lays the row out again. Tool buttons never
// take the focus, and their Hint shows as a tool tip. A press fires OnMouseDown (buttons that act on the
// press), a click OnClick; a disabled button gets neither.
//
// A TImageList holds the pictures by index, the program's own compiled-in pictures (toolkit/pictures/).
#pragma once

#include <memory>

#include "toolkit/control.h"

namespace vuvo {

class CImage32;

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetSize(int width, int height);
    int Count() const;
    // Adds the compiled-in picture of that name (as "FormUndo.ImageList.0"); false, adding nothing, when
    // there is none.
    bool Add(const UnicodeString& pictureName);
    // Adds "<owner's name>.<own name>.0", ".1" and on while such a picture exists; the number added.
    int LoadPictures();
    // The picture at index as 32-bit pixels with alpha; false, leaving the image alone, outside the list.
    bool GetImage(int index, CImage32* image) const;

private:
    friend class TToolButton;
    struct Pictures;
    int width_ = 16;
    int height_ = 16;
    std::unique_ptr<Pictures> pictures_;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator };

class TToolBar;

class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* owner);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    // The picture of the bar's image list; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // A tbsCheck button held down.
    bool Down() const;
    void SetDown(bool down);
    // The button's index in its bar's row; -1 outside a bar.
    int Index() const;

    void SetBounds(int left, int top, int width, int height) override;

private:
    friend class TToolBar;
    TToolBar* Bar() const;
    void ShowImage();

    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
};

class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* owner);

    TImageList* Images() const { return images_; }
    // The list the buttons take their pictures from; the bar does not own it.
    void SetImages(TImageList* images);
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonWidth(int width);
    void SetButtonHeight(int height);
    int ButtonCount() const;
    // Null outside 0 .. ButtonCount() - 1.
    TToolButton* Buttons(int index) const;

protected:
    void ControlsChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TToolButton;
    void LayOut();

    TImageList* images_ = nullptr;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
};

}  // namespace vuvo
