// Maps component type names to a factory and field binders, so prefab files can name components and set fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct FieldBinding {
    std::string name;
    // Reads the JSON value into the component's field; false with `error` set when the value does not fit.
    std::function<bool(Component&, const nlohmann::json&, PrefabContext&, std::string& error)> apply;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldBinding> fields;
    unsigned callbackMask = kCallsAll;

    [[nodiscard]] const FieldBinding* FindField(std::string_view fieldName) const {
        for (const FieldBinding& field : fields) {
            if (field.name == fieldName) return &field;
        }
        return nullptr;
    }
};

// Collects a component class's field bindings: `static void DescribeFields(FieldList<Car>& f) { f.Field("mass", &Car::mass); }`.
template <typename T>
class FieldList {
public:
    explicit FieldList(ComponentType& target) : type(target) {}

    template <typename V>
    FieldList& Field(std::string name, V T::*member) {
        type.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& value, PrefabContext& context,
                                                          std::string& error) {
                                   return FieldCodec<V>::Read(value, static_cast<T&>(c).*member, context, error);
                               }});
        return *this;
    }

private:
    ComponentType& type;
};

class ComponentRegistry {
public:
    // The process-wide registry.
    [[nodiscard]] static ComponentRegistry& Get();

    // The one registration line of a component type; the class's DescribeFields, if any, lists its fields.
    // Registering a name again keeps the first registration (prefabs already parsed point at it).
    template <typename T>
    void Add(std::string name) {
        auto type = std::make_unique<ComponentType>(ComponentType{std::move(name), std::type_index(typeid(T)),
                                                                  [] { return std::make_unique<T>(); }, {},
                                                                  CallbackMaskOf<T>()});
        if constexpr (requires(FieldList<T>& f) { T::DescribeFields(f); }) {
            FieldList<T> fields(*type);
            T::DescribeFields(fields);
        }
        Insert(std::move(type));
    }

    [[nodiscard]] const ComponentType* Find(std::string_view name) const;
    [[nodiscard]] const ComponentType* FindByType(std::type_index type) const;

private:
    void Insert(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types;
};

}  // namespace engine
