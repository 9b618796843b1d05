// Anything that a tween can move: a scene element, a display-list sprite, or any counted object shaped like one.
#pragma once

#include "base/Ref.h"

#include <optional>
#include <string_view>

// Holds the object, and reaches its properties through the accessors of its static type: `x()` and `setX()` for "x".
// An object without `stage()` counts as always displayed.
class EaseTarget {
public:
    enum class Property { X, Y, Alpha, ScaleX, ScaleY, Scale, Rotation, OffsetX, OffsetY, Width, Height };

    // Throws for a name that is none of the above, written as "scaleX".
    static Property propertyNamed(std::string_view name);

    template <class T>
    EaseTarget(T* object)
        : _object(object)
        , _access(&access<T>)
        , _scene(&scene<T>) {}

    template <class T>
    EaseTarget(const Ref<T>& object)
        : EaseTarget(object.get()) {}

    const Ref<RefCounted>& object() const { return _object; }

    // Both throw when the object lacks the property.
    double get(Property property) const { return _access(*_object, property, std::nullopt); }
    void set(Property property, double value) const { _access(*_object, property, value); }

    bool isDisplayed() const { return _scene(*_object, SceneRequest::IsDisplayed); }
    void removeFromParent() const { _scene(*_object, SceneRequest::Remove); }

private:
    enum class SceneRequest { IsDisplayed, Remove };

    [[noreturn]] static void throwMissing(Property property);

    template <class T>
    static double access(RefCounted& counted, Property property, std::optional<double> value) {
        [[maybe_unused]] T& object = static_cast<T&>(counted);
#define EASE_PROPERTY(Name, getter)                                                                                    \
    if constexpr (requires { object.set##Name(object.getter()); }) {                                                   \
        if (property == Property::Name) return value ? (object.set##Name(*value), 0.0) : object.getter();              \
    }
        EASE_PROPERTY(X, x)
        EASE_PROPERTY(Y, y)
        EASE_PROPERTY(Alpha, alpha)
        EASE_PROPERTY(ScaleX, scaleX)
        EASE_PROPERTY(ScaleY, scaleY)
        EASE_PROPERTY(Scale, scaleX)
        EASE_PROPERTY(Rotation, rotation)
        EASE_PROPERTY(OffsetX, offsetX)
        EASE_PROPERTY(OffsetY, offsetY)
        EASE_PROPERTY(Width, width)
        EASE_PROPERTY(Height, height)
#undef EASE_PROPERTY
        throwMissing(property);
    }

    template <class T>
    static bool scene(RefCounted& counted, SceneRequest request) {
        [[maybe_unused]] T& object = static_cast<T&>(counted);
        if constexpr (requires { object.removeFromParent(); }) {
            if (request == SceneRequest::Remove) object.removeFromParent();
        }
        if constexpr (requires { object.stage(); }) return static_cast<bool>(object.stage());
        return true;
    }

    Ref<RefCounted> _object;
    double (*_access)(RefCounted&, Property, std::optional<double>);
    bool (*_scene)(RefCounted&, SceneRequest);
};
