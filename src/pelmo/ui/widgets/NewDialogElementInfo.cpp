/*
 * Copies a part's place, angle and scale when constructed, so that later changes to the part do
 * not reach the record; a font size is looked for only in sprites.
 */
#include "pelmo/ui/widgets/NewDialogElementInfo.h"

#include "base/Numbers.h"
#include "platform/clips/Sprite.h"
#include "platform/clips/TextField.h"

NewDialogElementInfo::NewDialogElementInfo(const clips::DisplayObject& part, std::string parentPath)
    : bounds{part.x(), part.y(), part.width(), part.height()}
    , rotation(part.rotation())
    , parent(std::move(parentPath))
    , _scale{part.scaleX(), part.scaleY()} {
    const auto* sprite = dynamic_cast<const clips::Sprite*>(&part);
    if (const auto field = sprite ? sprite->findField("inst_textField") : nullptr) {
        fontSize = toInt(field->textFormat().size);
    }
}
