#include "frame/PageMake.h"

#include "engine/ui/RectTransform.h"
#include "frame/BasePage.h"
#include "frame/FadeEffect.h"

namespace PageMake {

BasePage* LoadPage(const TemplateRef& obj, Transform* parent) {
    BasePage* page = PrefabMake::LoadInUI<BasePage>(obj, parent);
    if (!page) return nullptr;
    page->gameObject()->SetName(PrefabMake::ShortTypeName(typeid(*page)));
    // Stretched over the canvas: the screen's size in canvas units, and it stays so when the
    // window is resized.
    if (RectTransform* rect = RectTransform::Of(page->gameObject())) rect->FillParent();
    if (FadeEffect* fade = FadeEffect::Ins.get()) fade->transform()->SetAsLastSibling();
    return page;
}

}  // namespace PageMake
