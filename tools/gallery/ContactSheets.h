// Lays captioned pictures out in rows, on sheet-1.png and as many more as they need.
#pragma once

#include "platform/clips/Bitmap.h"

#include <filesystem>

class ContactSheets {
public:
    // Pictures are reduced until their longer side fits `cellSize`.
    ContactSheets(std::filesystem::path folder, int cellSize);

    void add(const std::string& caption, const clips::Bitmap& picture);
    // Saves the last sheet; returns how many there are.
    int finish();

private:
    void saveSheet();

    std::filesystem::path _folder;
    int _cellSize;
    Ref<clips::Bitmap> _sheet;
    Point _next;
    double _bottom = 0;
    int _saved = 0;
};
