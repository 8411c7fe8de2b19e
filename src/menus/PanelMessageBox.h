// PanelMessageBox: a plain message with a header, a text and an OK button; whoever opens it
// fills the texts and says what OK does.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;
class Text;

class PanelMessageBox : public BasePanel {
public:
    Ref<Text> txtHeader;
    Ref<Text> txtMessage;
    Ref<ButtonCtrl> btnOk;

    void OnBack() override;

    // Opens the shared message panel over the current page with these texts; OK closes it.
    static PanelMessageBox* Show(const std::string& header, const std::string& message);
};
