// DebugTextBox: an on-screen box of text lines for developers, on a label; the one created
// last is DebugTextBox::Ins. It keeps itself drawn above its siblings.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class Text;

class DebugTextBox : public Component {
public:
    static inline Ref<DebugTextBox> Ins;
    Ref<Text> txtBox;

    void Awake() override;
    void Update() override;

    // Appends the line and a "\r\n".
    void AddText(const std::string& value);
    void ClearText();
};
