/*
 * Edits the text of the label on its own object; without a label, adding and clearing do nothing.
 */
#include "widgets/DebugTextBox.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

void DebugTextBox::Awake() {
    Ins = this;
    txtBox = gameObject()->GetComponent<Text>();
}

// Repeated each frame, because a sibling added later would be drawn above.
void DebugTextBox::Update() { transform()->SetAsLastSibling(); }

void DebugTextBox::AddText(const std::string& value) {
    if (Text* label = txtBox.get()) label->text += value + "\r\n";
}

void DebugTextBox::ClearText() {
    if (Text* label = txtBox.get()) label->text.clear();
}
