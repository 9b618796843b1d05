// A frame of a clip, named by its number or by its label.
#pragma once

#include <string>
#include <string_view>

namespace clips {

class Frame {
public:
    // Numbers count from 1.
    Frame(int number = 1)
        : _number(number) {}
    // A text of digits is a number.
    Frame(std::string_view label);
    Frame(const std::string& label)
        : Frame(std::string_view(label)) {}
    Frame(const char* label)
        : Frame(std::string_view(label)) {}

    bool isLabel() const { return !_label.empty(); }
    // 0 for a label.
    int number() const { return _number; }
    const std::string& label() const { return _label; }
    std::string toString() const { return isLabel() ? _label : std::to_string(_number); }

    bool operator==(const Frame&) const = default;

private:
    int _number = 0;
    std::string _label;
};

struct FrameLabel {
    std::string name;
    int frame = 1;
};

} // namespace clips
