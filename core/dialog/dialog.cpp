/*
 * Translates the program's integer dialog codes into a message box request, and the box's result
 * back into an answer code. ShowDialog fills the request, passes it to the installed services and
 * gives the result to AnswerOf. The default caption is one value for the whole process.
 */
#include "core/dialog/dialog.h"

#include "platform/ui_services.h"

namespace vuvo {

namespace {

// A function-local static is built on first use, so it exists even when a caption is set during
// static initialization.
std::u16string& DefaultCaption() {
    static std::u16string caption;
    return caption;
}

MessageIcon IconOf(TDialogType type) {
    switch (type) {
        case kDialogInformation: return MessageIcon::Information;
        case kDialogWarning: return MessageIcon::Warning;
        case kDialogQuestion: return MessageIcon::Question;
        default: return MessageIcon::None;
    }
}

MessageButtons ButtonsOf(TDialogButton buttons) {
    switch (buttons) {
        case kDialogOkCancel: return MessageButtons::OkCancel;
        case kDialogYesNo: return MessageButtons::YesNo;
        case kDialogYesNoCancel: return MessageButtons::YesNoCancel;
        case kDialogRetryCancel: return MessageButtons::RetryCancel;
        default: return MessageButtons::Ok;
    }
}

// Whether a button belongs to the set. AnswerOf needs this both to interpret a closed box and to
// reject a result the box could not give.
bool Has(MessageButtons set, MessageResult button) {
    switch (button) {
        case MessageResult::Ok: return set == MessageButtons::Ok || set == MessageButtons::OkCancel;
        case MessageResult::Cancel:
            return set == MessageButtons::OkCancel || set == MessageButtons::YesNoCancel ||
                   set == MessageButtons::RetryCancel;
        case MessageResult::Yes:
        case MessageResult::No: return set == MessageButtons::YesNo || set == MessageButtons::YesNoCancel;
        case MessageResult::Retry: return set == MessageButtons::RetryCancel;
        case MessageResult::Closed: return false;
    }
    return false;
}

int AnswerOf(MessageButtons set, MessageResult result) {
    // Closed is settled first because no set contains it, so the test below would turn it into 0
    // even where Cancel or OK applies.
    if (result == MessageResult::Closed) {
        if (Has(set, MessageResult::Cancel)) return kAnswerCancel;
        return set == MessageButtons::Ok ? kAnswerOk : kAnswerNone;
    }
    if (!Has(set, result)) return kAnswerNone;
    switch (result) {
        case MessageResult::Ok: return kAnswerOk;
        case MessageResult::Cancel: return kAnswerCancel;
        case MessageResult::Yes: return kAnswerYes;
        case MessageResult::No: return kAnswerNo;
        case MessageResult::Retry: return kAnswerRetry;
        case MessageResult::Closed: break;
    }
    return kAnswerNone;
}

}  // namespace

void SetDialogTitle(const std::u16string& caption) { DefaultCaption() = caption; }

int ShowDialog(HWND owner, const std::u16string& caption, const std::u16string& text, TDialogType type,
               TDialogButton buttons) {
    MessageBoxRequest request;
    request.owner = owner;
    request.caption = caption.empty() ? DefaultCaption() : caption;
    request.text = text;
    request.icon = IconOf(type);
    request.buttons = ButtonsOf(buttons);
    // The answer is judged by the translated set: an unknown button code became OK alone, so
    // closing that box answers 1.
    return AnswerOf(request.buttons, CurrentUiServices().ShowMessageBox(request));
}

int ShowDialog(HWND owner, const std::u16string& text, TDialogType type, TDialogButton buttons) {
    // The empty caption makes the other overload pick the default one.
    return ShowDialog(owner, std::u16string(), text, type, buttons);
}

}  // namespace vuvo
