/*
 * Places pictures with their captions from left to right in rows, and writes a sheet to disk when
 * the next picture no longer fits below. _next is the free corner and _bottom the lowest edge used
 * on the current sheet; both start over with each sheet.
 */
#include "ContactSheets.h"

#include "base/Numbers.h"
#include "platform/Files.h"
#include "platform/clips/TextField.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

constexpr int SHEET_WIDTH = 1600;
constexpr int SHEET_HEIGHT = 1600;
constexpr double GAP = 8;
// Both white and dark art show on it.
constexpr uint32_t PAPER = 0x8FB8D8;

} // namespace

ContactSheets::ContactSheets(std::filesystem::path folder, int cellSize)
    : _folder(std::move(folder))
    , _cellSize(cellSize) {}

void ContactSheets::add(const std::string& caption, const clips::Bitmap& picture) {
    clips::TextField label;
    label.setTextFormat({.size = 12, .color = 0x14245E});
    label.setAutoSize(clips::AutoSize::Left);
    label.setText(caption);

    // Never enlarges. With cells of 520, a picture of 1040 by 400 is halved to 520 by 200. The
    // factor 1.0 keeps the division from being one of integers.
    const double scale = std::min(1.0, 1.0 * _cellSize / std::max(picture.width(), picture.height()));
    const double width = std::ceil(std::max(picture.width() * scale, label.width()));
    const double pictureHeight = std::ceil(picture.height() * scale);
    const double height = std::ceil(pictureHeight + label.height());
    // The row break comes before the height test, which needs the new row's position.
    if (_next.x + width > SHEET_WIDTH) _next = {0, _bottom + GAP};
    if (_next.y + height > SHEET_HEIGHT) saveSheet();
    // Made only when there is something to draw, so no empty sheet is saved.
    if (!_sheet) _sheet = make<clips::Bitmap>(SHEET_WIDTH, SHEET_HEIGHT, false, PAPER);

    _sheet->draw(picture, Matrix::translation(_next.x, _next.y) * Matrix::scaling(scale, scale));
    _sheet->draw(label, Matrix::translation(_next.x, _next.y + pictureHeight));
    _bottom = std::max(_bottom, _next.y + height);
    _next.x += width + GAP;
}

int ContactSheets::finish() {
    saveSheet();
    return _saved;
}

void ContactSheets::saveSheet() {
    // With nothing drawn since the last save, no file is written and no number used.
    if (!_sheet) return;
    // Cuts off the unused paper below the last row.
    clips::Bitmap used(SHEET_WIDTH, ceilToInt(_bottom));
    used.draw(*_sheet);
    platform::Files::write(_folder / fmt::format("sheet-{}.png", ++_saved), used.encodePng());
    _sheet.reset();
    _next = {};
    _bottom = 0;
}
