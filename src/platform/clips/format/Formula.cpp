/*
 * Replaces each stretch between braces by a variable's text or by the result of arithmetic.
 * Formula parses and calculates in one pass: sum calls product, product calls factor, and factor
 * returns to sum for brackets, which is what gives the operators their precedence. These methods
 * consume _rest from the front, so the order of their calls is the order of the text.
 */
#include "platform/clips/format/Formula.h"

#include "base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace clips {
namespace {

// Holds views and references, so it must not outlive the text, scope and place it is given. It can
// be worked out once, since reading uses up _rest.
class Formula {
public:
    Formula(std::string_view text, const Scope& scope, const SourcePlace& place)
        : _text(text)
        , _rest(text)
        , _scope(scope)
        , _place(place) {}

    double value() {
        const double result = sum();
        skipSpaces();
        // Text left over, as in "2 3", is an error, and so is an infinite or undefined result, as
        // in "1/0".
        if (!_rest.empty() || !std::isfinite(result)) fail("cannot be worked out");
        return result;
    }

private:
    double sum() {
        // Terms are added from left to right, so "7-2-1" gives 4.
        double total = product();
        while (const char sign = take("+-")) total += sign == '+' ? product() : -product();
        return total;
    }

    double product() {
        double total = factor();
        while (const char sign = take("*/%")) {
            const double operand = factor();
            // The remainder takes the sign of the left operand: "-7 % 3" gives -1.
            total = sign == '*' ? total * operand : sign == '/' ? total / operand : std::fmod(total, operand);
        }
        return total;
    }

    double factor() {
        if (take("-")) return -factor();
        if (take("(")) return arguments().front();
        const auto isNamePart = [](char letter) {
            return std::isalnum(static_cast<unsigned char>(letter)) || letter == '_';
        };
        if (!_rest.empty() && std::isalpha(static_cast<unsigned char>(_rest.front()))) {
            // A hyphen is not part of a name here, so "a-b" is a subtraction.
            const std::string_view name(_rest.begin(), std::ranges::find_if_not(_rest, isNamePart));
            _rest.remove_prefix(name.size());
            return take("(") ? call(name, arguments()) : variable(name);
        }
        double number = 0;
        // from_chars does not skip spaces; the calls of take above have already done so.
        const auto [end, error] = std::from_chars(_rest.data(), _rest.data() + _rest.size(), number);
        if (error != std::errc()) fail("cannot be worked out");
        _rest.remove_prefix(end - _rest.data());
        return number;
    }

    // What follows an opening bracket, through the closing one.
    std::vector<double> arguments() {
        // At least one value is read, so callers can use the first without checking; "min()" fails
        // here.
        std::vector<double> values{sum()};
        while (take(",")) values.push_back(sum());
        if (!take(")")) fail("lacks a closing bracket");
        return values;
    }

    double call(std::string_view name, const std::vector<double>& values) const {
        if (name == "min") return std::ranges::min(values);
        if (name == "max") return std::ranges::max(values);
        if (name == "abs") return std::abs(values[0]);
        if (name == "floor") return std::floor(values[0]);
        if (name == "sin") return std::sin(toRadians(values[0]));
        if (name == "cos") return std::cos(toRadians(values[0]));
        fail(fmt::format("calls the unknown function \"{}\"", name));
    }

    double variable(std::string_view name) const {
        const auto found = _scope.find(name);
        if (found == _scope.end()) fail(fmt::format("names the unknown variable \"{}\"", name));
        // Variables are kept as text and need to be numbers only where arithmetic uses them.
        const auto number = parseNumber(found->second);
        if (!number) fail(fmt::format("needs \"{}\" to be a number", name));
        return *number;
    }

    // The next character when it is one of these, else 0.
    char take(std::string_view signs) {
        // Spaces are skipped even when no sign matches. The 0 returned then ends the loops in sum
        // and product.
        skipSpaces();
        if (_rest.empty() || signs.find(_rest.front()) == signs.npos) return 0;
        const char sign = _rest.front();
        _rest.remove_prefix(1);
        return sign;
    }

    void skipSpaces() {
        while (_rest.starts_with(' ')) _rest.remove_prefix(1);
    }

    // The doubled braces print as single ones, so the message quotes the formula as it stands in
    // the art: "{1/0} cannot be worked out".
    [[noreturn]] void fail(std::string_view problem) const { _place.fail(fmt::format("{{{}}} {}", _text, problem)); }

    std::string_view _text;
    std::string_view _rest;
    const Scope& _scope;
    const SourcePlace& _place;
};

std::string valueOf(std::string_view formula, const Scope& scope, const SourcePlace& place) {
    // A stretch that is exactly a variable's name yields its text untouched, so colors and words
    // pass through and numbers are not rounded. This also reaches names with a hyphen, which the
    // parser would split.
    if (const auto variable = scope.find(formula); variable != scope.end()) return variable->second;
    // Results keep four decimals: "10/3" becomes 3.3333.
    constexpr double PRECISION = 10'000;
    // Adding 0 turns a negative zero into a plain one.
    return numberToText(std::round(Formula(formula, scope, place).value() * PRECISION) / PRECISION + 0.0);
}

} // namespace

std::string substituted(std::string_view text, const Scope& scope, const SourcePlace& place) {
    std::string result;
    for (size_t open = text.find('{'); open != text.npos; open = text.find('{')) {
        const size_t close = text.find('}', open);
        if (close == text.npos) place.fail("a brace is not closed");
        result += text.substr(0, open);
        result += valueOf(text.substr(open + 1, close - open - 1), scope, place);
        // The search goes on behind the closing brace, so braces inside an inserted value are not
        // worked out again.
        text.remove_prefix(close + 1);
    }
    return result += text;
}

} // namespace clips
