// One member table per record class, built from its RecordFields, drives both directions, so the stored member
// names, types and order are written down once.
#include "game/core/ProfileCodec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/nrbf/GenericList.h"
#include "game/core/ProfileFields.h"

namespace game {
namespace {

namespace nrbf = engine::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// Turns a player profile into a graph of .NET serialization objects and back. LayoutOf builds a
// table for a record class on first use, pairing a writer with a reader for each member. ToGraph
// runs the writers through an Encoder, which remembers the strings and nested records it has added
// so that repeats become references. FromGraph runs the readers through a Decoder, which finds
// members by name and gives two references to one stored object the same record. Decoding stops at
// the first failure, and the message recorded there is the one returned.
const std::string& Library() {
    static const std::string name = "Velmora, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

// Built on the first call and then shared, so the list type named in the member table and the
// element type used when writing come from the same description.
const nrbf::ListElement& IntElement() {
    static const nrbf::ListElement element = nrbf::ListElement::Primitive(PrimitiveType::Int32);
    return element;
}

const nrbf::ListElement& StringElement() {
    static const nrbf::ListElement element = nrbf::ListElement::String();
    return element;
}

// The entries in Layout name these two only by reference, so declarations are enough here; the
// member functions that call into them are defined after both classes.
class Encoder;
class Decoder;

template <typename T>
class Layout;

template <typename T>
const Layout<T>& LayoutOf();

// The members of one record class: their stored names and types, and how each is written and read. Built from
// the class's RecordFields, each field's C++ type choosing how it is stored.
template <typename T>
class Layout {
public:
    // Both directions of one stored member: write makes the value for its slot, and read puts a
    // value into the field, returning false when the value does not suit the field's type.
    struct Entry {
        std::function<Value(const T&, Encoder&)> write;
        std::function<bool(T&, const Value&, Decoder&)> read;
    };

    // Visit hands over each field as a stored name and a member pointer. The pointer's type
    // selects the Field instantiation, and the order of these calls becomes the order in which the
    // members are written.
    Layout() : info(std::make_shared<nrbf::ClassInfo>()) {
        info->name = RecordFields<T>::ClassName;
        info->libraryName = Library();
        RecordFields<T>::Visit([this](const char* name, auto member) { this->Field(name, member); });
    }

    // A new record to read into; every member is then read over it (a car is made with an id, which is read over).
    static std::shared_ptr<T> Create() {
        if constexpr (std::is_default_constructible_v<T>) {
            return std::make_shared<T>();
        } else {
            return std::make_shared<T>(1);
        }
    }

    [[nodiscard]] const std::string& ClassName() const { return info->name; }
    [[nodiscard]] MemberType AsMemberType() const { return MemberType::Class(info->name, Library()); }

    // Handed to the graph with each record written, so one description serves all records of the
    // class; it must not change once the layout is built.
    std::shared_ptr<nrbf::ClassInfo> info;
    // Runs parallel to info->memberNames and info->memberTypes: index i is the same member in all
    // three, which the decoder relies on when it names a member by its entry index.
    std::vector<Entry> entries;

private:
    // The choice is made at compile time from the field's exact type, so a new field of a handled
    // type needs no change here. For example, int32_t goes to Primitive, List<int32_t> to IntList,
    // and a shared pointer to a record goes to Record together with that record's own layout.
    template <typename V>
    void Field(const char* name, V T::*member) {
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ||
                      std::is_same_v<V, float>) {
            Primitive(name, member);
        } else if constexpr (std::is_same_v<V, std::optional<std::string>>) {
            String(name, member);
        } else if constexpr (std::is_same_v<V, nrbf::DateTime>) {
            DateTime(name, member);
        } else if constexpr (std::is_enum_v<V>) {
            Enum(name, StoredEnum<V>::ClassName, member);
        } else if constexpr (std::is_same_v<V, List<int32_t>>) {
            IntList(name, member);
        } else if constexpr (std::is_same_v<V, std::optional<List<std::optional<std::string>>>>) {
            StringList(name, member);
        } else if constexpr (SharedRecord<V>::value) {
            Record(name, member, LayoutOf<typename SharedRecord<V>::Record>());
        } else if constexpr (RecordListOf<V>::value) {
            RecordList(name, member, LayoutOf<typename RecordListOf<V>::Record>());
        } else {
            // The condition depends on V, so it fires only when a field actually reaches this
            // branch; it turns an unsupported field type into a compile error instead of a member
            // silently left out.
            static_assert(sizeof(V) == 0, "a record field of a type the stored form has no rule for");
        }
    }

    template <typename V>
    void Primitive(const char* name, V T::*member);
    void String(const char* name, std::optional<std::string> T::*member);
    void DateTime(const char* name, nrbf::DateTime T::*member);
    template <typename E>
    void Enum(const char* name, const char* enumName, E T::*member);
    void IntList(const char* name, List<int32_t> T::*member);
    void StringList(const char* name, std::optional<List<std::optional<std::string>>> T::*member);
    template <typename R>
    void Record(const char* name, std::shared_ptr<R> T::*member, const Layout<R>& layout);
    template <typename R>
    void RecordList(const char* name, List<std::shared_ptr<R>> T::*member, const Layout<R>& layout);

    // Layout's members are added through here alone, which keeps the names, types and entries the
    // same length and in the same order.
    void Add(const char* name, MemberType type, Entry entry) {
        info->memberNames.emplace_back(name);
        info->memberTypes.push_back(std::move(type));
        entries.push_back(std::move(entry));
    }
};

template <typename T>
const Layout<T>& LayoutOf() {
    // Lives until the program ends, which is what lets entries keep references to other layouts.
    // Building one also builds the layouts of the records it contains, so a record class must not
    // contain itself, directly or through another class: that would re-enter this initialization,
    // which C++ leaves undefined.
    static const Layout<T> layout;
    return layout;
}

// Holds the graph being written and the ids already given out. Use one encoder per graph, since
// the remembered ids mean nothing in another.
class Encoder {
public:
    // Equal texts share one string object: the first use of "Paris" adds it and remembers its id,
    // and a second use only returns a reference to that id.
    Value String(const std::string& text) {
        const auto it = strings.find(text);
        if (it != strings.end()) return Value::Ref(it->second);
        const int32_t id = graph.AddString(text);
        strings.emplace(text, id);
        return Value::Ref(id);
    }
    // An absent text is stored as null, while an empty one is stored as a string object, so the
    // two stay distinct when read back.
    Value String(const std::optional<std::string>& text) { return text ? String(*text) : Value::Null(); }

    // A value type: a fresh inline object each time, as .NET writes a struct or enumeration member.
    Value Enum(const std::shared_ptr<const nrbf::ClassInfo>& info, int32_t value) {
        return Value::Ref(graph.AddClass(info, {Value::Int32(value)}, true));
    }

    // Records are recognized by address, not by content: two pointers to one record give two
    // references to one object, but two equal records give two objects.
    template <typename R>
    Value Record(const std::shared_ptr<R>& object, const Layout<R>& layout) {
        if (!object) return Value::Null();
        const auto it = objects.find(object.get());
        if (it != objects.end()) return Value::Ref(it->second);
        return Value::Ref(Add(*object, layout, object.get()));
    }

    template <typename R>
    int32_t Add(const R& object, const Layout<R>& layout, const void* identity) {
        // The id is taken before the members are encoded so that the record's object comes first in the graph.
        const int32_t id = graph.AddClass(layout.info, {});
        // Registered before the members are encoded, so a member that leads back to this record
        // finds its id instead of encoding it again without end. The root is passed with a null
        // identity and is therefore not registered.
        if (identity) objects.emplace(identity, id);
        std::vector<Value> values;
        values.reserve(layout.entries.size());
        for (const auto& entry : layout.entries) values.push_back(entry.write(object, *this));
        // The object is fetched by id only now, after its members have been encoded, because
        // encoding them adds further objects to the same graph.
        graph.Find(id)->values = std::move(values);
        return id;
    }

    template <typename Item, typename Make>
    Value List(const game::List<Item>& list, const nrbf::ListElement& element, Make make) {
        std::vector<Value> items;
        items.reserve(size_t(list.Capacity()));
        for (const Item& item : list) items.push_back(make(item));
        // Capacity and version are stored next to the items, so a list that is loaded and saved
        // unchanged keeps the bookkeeping numbers it was read with.
        return Value::Ref(nrbf::GenericList::Add(graph, element, std::move(items), list.Capacity(), list.Version()));
    }

    nrbf::Graph graph;

private:
    std::unordered_map<std::string, int32_t> strings;
    std::unordered_map<const void*, int32_t> objects;
};

// Reads records out of one graph and remembers each by object id. After a failure the records
// reached so far may be half filled, so the result must be dropped, as FromGraph does.
class Decoder {
public:
    explicit Decoder(const nrbf::Graph& source) : graph(source) {}

    bool Fail(std::string message) {
        // Only the first message is kept. The innermost failure reports first, and the enclosing
        // records then report their own member as wrong while returning, which must not hide the
        // real cause.
        if (error.empty()) error = std::move(message);
        return false;
    }

    // The object a value refers to when it is an object of the named class.
    const nrbf::Object* ClassObject(const Value& value, const std::string& className) const {
        // The class is compared by name alone; the library name stored with it plays no part.
        const nrbf::Object* object = graph.Deref(value);
        if (!object || object->kind != nrbf::ObjectKind::Class || !object->classInfo ||
            object->classInfo->name != className) {
            return nullptr;
        }
        return object;
    }

    // Goes through our member table rather than the stored one, so the stored order may differ and
    // stored members we do not know are ignored, but a member of ours that is missing fails the
    // read. The where text is used only in the message about a wrong class.
    template <typename R>
    std::shared_ptr<R> Record(const Value& value, const Layout<R>& layout, const std::string& where) {
        const nrbf::Object* object = ClassObject(value, layout.ClassName());
        if (!object) {
            Fail(where + " is not a " + layout.ClassName() + " object");
            return nullptr;
        }
        if (const auto it = objects.find(object->id); it != objects.end()) {
            // The cast back from void relies on the check above: the object's class name matched
            // this layout's, and an object keeps one class, so the remembered record was made as
            // an R.
            return std::static_pointer_cast<R>(it->second);
        }
        std::shared_ptr<R> record = Layout<R>::Create();
        // Remembered before its members are read, so a reference back to this object yields the
        // record under construction instead of recursing.
        objects.emplace(object->id, record);
        // Reading the members below can add positions for other classes while this reference is in
        // use. That is sound because unordered_map does not move its elements when it grows.
        const std::vector<size_t>& at = Positions(*object->classInfo, *layout.info);
        for (size_t i = 0; i < layout.entries.size(); ++i) {
            const std::string& member = layout.info->memberNames[i];
            // Catches two cases at once: a member absent from the stored class, whose position is
            // SIZE_MAX, and an object holding fewer values than its class has members.
            if (at[i] >= object->values.size()) {
                Fail(layout.ClassName() + " has no member '" + member + "'");
                return nullptr;
            }
            if (!layout.entries[i].read(*record, object->values[at[i]], *this)) {
                Fail("member '" + member + "' of " + layout.ClassName() + " has the wrong type");
                return nullptr;
            }
        }
        return record;
    }

    // A stored List<T>: null reads as an empty list; every item must convert.
    template <typename Item, typename Convert>
    bool List(const Value& value, game::List<Item>& out, Convert convert) {
        if (value.IsNull()) {
            out = game::List<Item>();
            return true;
        }
        const nrbf::Object* object = graph.Deref(value);
        if (!object) return false;
        auto contents = nrbf::GenericList::Read(graph, *object);
        // Passes on the list reader's own message, which then takes precedence over the general
        // wrong-type message added by the enclosing record.
        if (!contents.Ok()) return Fail(contents.Failure().message);
        std::vector<Item> items;
        items.reserve(contents.Get().items.size());
        for (const Value& stored : contents.Get().items) {
            Item item{};
            // One item that does not convert fails the whole list, and since out is assigned only
            // after the loop, the target field is then left as it was.
            if (!convert(stored, item)) return false;
            items.push_back(std::move(item));
        }
        out = game::List<Item>::FromStored(std::move(items), contents.Get().capacity, contents.Get().version);
        return true;
    }

    // A string member: text, or null.
    bool Text(const Value& value, std::optional<std::string>& out) const {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        const std::string* text = graph.StringOf(value);
        // A value that is neither null nor a string fails, so a number is not turned into text.
        if (!text) return false;
        out = *text;
        return true;
    }

    // Held by reference, so the graph must outlive the decoder; the position table also uses the
    // addresses of its class descriptions as keys.
    const nrbf::Graph& graph;
    std::string error;

private:
    // Where each of our members sits in a stored class's members (past the end when missing); worked out once
    // per stored metadata, which every object of the class shares.
    const std::vector<size_t>& Positions(const nrbf::ClassInfo& stored, const nrbf::ClassInfo& ours) {
        // try_emplace makes an empty list only for a description not met before, so the name
        // search runs once however many objects share it.
        auto [it, inserted] = positions.try_emplace(&stored);
        if (inserted) {
            it->second.reserve(ours.memberNames.size());
            for (const std::string& member : ours.memberNames) {
                // SIZE_MAX marks a missing member. If ours are A, B, C and the stored class has C,
                // A, the result is 1, SIZE_MAX, 0.
                it->second.push_back(stored.MemberIndex(member).value_or(SIZE_MAX));
            }
        }
        return it->second;
    }

    // The void pointers were made from typed shared pointers, so each record is still destroyed as
    // its own type.
    std::unordered_map<int32_t, std::shared_ptr<void>> objects;
    std::unordered_map<const nrbf::ClassInfo*, std::vector<size_t>> positions;
};

// The primitive type a field of C++ type V is stored as.
template <typename V>
constexpr PrimitiveType PrimitiveOf() {
    // One branch remains after compilation for a supported V; the static_assert in Primitive keeps
    // other types from getting this far.
    if constexpr (std::is_same_v<V, bool>) return PrimitiveType::Boolean;
    if constexpr (std::is_same_v<V, int32_t>) return PrimitiveType::Int32;
    if constexpr (std::is_same_v<V, int64_t>) return PrimitiveType::Int64;
    if constexpr (std::is_same_v<V, float>) return PrimitiveType::Single;
}

template <typename T>
template <typename V>
void Layout<T>::Primitive(const char* name, V T::*member) {
    // Field already sends only these four types here; the assertion guards against a type being
    // added there without a matching branch in PrimitiveOf and in the writer below.
    static_assert(
        std::is_same_v<V, bool> || std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> || std::is_same_v<V, float>,
        "stored primitive fields are bool, int32_t, int64_t or float");
    Add(name, MemberType::Primitive(PrimitiveOf<V>()),
        {[member](const T& object, Encoder&) {
             if constexpr (std::is_same_v<V, bool>) return Value::Boolean(object.*member);
             if constexpr (std::is_same_v<V, int32_t>) return Value::Int32(object.*member);
             if constexpr (std::is_same_v<V, int64_t>) return Value::Int64(object.*member);
             if constexpr (std::is_same_v<V, float>) return Value::Single(object.*member);
         },
         [member](T& object, const Value& value, Decoder&) {
             // As gives null when the value does not hold a V, and the field then keeps its
             // previous value.
             const V* stored = value.As<V>();
             if (!stored) return false;
             object.*member = *stored;
             return true;
         }});
}

template <typename T>
void Layout<T>::String(const char* name, std::optional<std::string> T::*member) {
    Add(name, MemberType::String(),
        {[member](const T& object, Encoder& encoder) { return encoder.String(object.*member); },
         [member](T& object, const Value& value, Decoder& decoder) {
             return decoder.Text(value, object.*member);
         }});
}

template <typename T>
void Layout<T>::DateTime(const char* name, nrbf::DateTime T::*member) {
    Add(name, MemberType::Primitive(PrimitiveType::DateTime),
        {[member](const T& object, Encoder&) { return Value::MakeDateTime(object.*member); },
         [member](T& object, const Value& value, Decoder&) {
             const nrbf::DateTime* stored = value.As<nrbf::DateTime>();
             if (!stored) return false;
             object.*member = *stored;
             return true;
         }});
}

template <typename T>
template <typename E>
void Layout<T>::Enum(const char* name, const char* enumName, E T::*member) {
    auto enumInfo = std::make_shared<nrbf::ClassInfo>();
    enumInfo->name = enumName;
    enumInfo->libraryName = Library();
    // value__ is the name .NET gives the field that holds an enumeration's number, so it has to be
    // spelled exactly like this.
    enumInfo->memberNames = {"value__"};
    enumInfo->memberTypes = {MemberType::Primitive(PrimitiveType::Int32)};
    // The writer keeps this one description and uses it for each value of the field, instead of
    // making a new description per write.
    std::shared_ptr<const nrbf::ClassInfo> shared = std::move(enumInfo);
    Add(name, MemberType::Class(enumName, Library()),
        {[member, shared](const T& object, Encoder& encoder) {
             return encoder.Enum(shared, static_cast<int32_t>(object.*member));
         },
         [member, className = std::string(enumName)](T& object, const Value& value, Decoder& decoder) {
             // The .NET form is an object of the enumeration class; a plain Int32 is accepted too.
             const Value* stored = &value;
             if (const nrbf::Object* boxed = decoder.ClassObject(value, className)) stored = boxed->Member("value__");
             // Handles three outcomes: a boxed object gives its inner number, a plain Int32 gives
             // itself, and an object of another class or one without value__ gives null and fails.
             const int32_t* number = stored ? stored->As<int32_t>() : nullptr;
             if (!number) return false;
             object.*member = static_cast<E>(*number);
             return true;
         }});
}

template <typename T>
void Layout<T>::IntList(const char* name, List<int32_t> T::*member) {
    // List<T> belongs to .NET itself, so its type is given without the game's library name, unlike
    // the records and enumerations.
    Add(name, MemberType::SystemClass(nrbf::GenericList::TypeName(IntElement())),
        {[member](const T& object, Encoder& encoder) {
             return encoder.List(object.*member, IntElement(), [](int32_t item) { return Value::Int32(item); });
         },
         [member](T& object, const Value& value, Decoder& decoder) {
             return decoder.List(value, object.*member, [](const Value& stored, int32_t& item) {
                 const int32_t* number = stored.As<int32_t>();
                 if (number) item = *number;
                 return number != nullptr;
             });
         }});
}

template <typename T>
void Layout<T>::StringList(const char* name, std::optional<List<std::optional<std::string>>> T::*member) {
    Add(name, MemberType::SystemClass(nrbf::GenericList::TypeName(StringElement())),
        {[member](const T& object, Encoder& encoder) {
             // The optional tells a list that is null from one that is empty; null is written
             // here, while an empty list goes on to become a list object with no items.
             if (!(object.*member)) return Value::Null();
             return encoder.List(*(object.*member), StringElement(),
                                 [&encoder](const std::optional<std::string>& item) { return encoder.String(item); });
         },
         [member](T& object, const Value& value, Decoder& decoder) {
             // Null has to be caught before Decoder::List, which would read it as an empty list
             // and lose the difference the writer keeps.
             if (value.IsNull()) {
                 (object.*member).reset();
                 return true;
             }
             List<std::optional<std::string>> list;
             const bool ok = decoder.List(value, list, [&decoder](const Value& stored, std::optional<std::string>& item) {
                 return decoder.Text(stored, item);
             });
             if (ok) object.*member = std::move(list);
             return ok;
         }});
}

template <typename T>
template <typename R>
void Layout<T>::Record(const char* name, std::shared_ptr<R> T::*member, const Layout<R>& layout) {
    // The layout is captured by reference, which holds because LayoutOf's object lives as long as
    // the program. The name is kept as a bare pointer, so the names RecordFields passes must last
    // equally long, as string literals do.
    Add(name, layout.AsMemberType(),
        {[member, &layout](const T& object, Encoder& encoder) { return encoder.Record(object.*member, layout); },
         [member, &layout, name](T& object, const Value& value, Decoder& decoder) {
             // A missing record is replaced by a new one: start-up needs one to read.
             object.*member = value.IsNull() ? Layout<R>::Create() : decoder.Record(value, layout, name);
             return object.*member != nullptr;
         }});
}

template <typename T>
template <typename R>
void Layout<T>::RecordList(const char* name, List<std::shared_ptr<R>> T::*member, const Layout<R>& layout) {
    // The element description carries the record's class name, so it is built once per field here
    // and copied into the writer, which outlives this call.
    const nrbf::ListElement element = nrbf::ListElement::Class(layout.ClassName(), Library());
    Add(name, MemberType::SystemClass(nrbf::GenericList::TypeName(element)),
        {[member, &layout, element](const T& object, Encoder& encoder) {
             return encoder.List(object.*member, element,
                                 [&](const std::shared_ptr<R>& item) { return encoder.Record(item, layout); });
         },
         [member, &layout, name](T& object, const Value& value, Decoder& decoder) {
             return decoder.List(value, object.*member, [&](const Value& stored, std::shared_ptr<R>& item) {
                 // A null entry is accepted and stays a null pointer, keeping its place so that
                 // the later entries do not shift; code walking these lists has to test each
                 // pointer.
                 if (stored.IsNull()) return true;
                 item = decoder.Record(stored, layout, std::string("an entry of ") + name);
                 return item != nullptr;
             });
         }});
}

// Gives the error text a short wording for whatever was found instead of the expected root,
// including no object at all and a class object without a description.
std::string Describe(const nrbf::Object* object) {
    if (!object) return "nothing";
    switch (object->kind) {
        case nrbf::ObjectKind::Class:
            return "a " + (object->classInfo ? object->classInfo->name : "class") + " object";
        case nrbf::ObjectKind::String:
            return "a string";
        case nrbf::ObjectKind::Array:
            return "an array";
    }
    return "an object";
}

}  // namespace

const std::string& ProfileCodec::LibraryName() {
    return Library();
}

nrbf::Graph ProfileCodec::ToGraph(const PlayerModel& player) {
    Encoder encoder;
    encoder.graph.Reserve(256);
    encoder.graph.SetRootId(encoder.Add(player, LayoutOf<PlayerModel>(), nullptr));
    // The graph is a member of the local encoder, which C++ does not move from by itself on
    // return; without std::move it would be copied.
    return std::move(encoder.graph);
}

nrbf::Result<std::shared_ptr<PlayerModel>> ProfileCodec::FromGraph(const nrbf::Graph& graph) {
    Decoder decoder(graph);
    const Value root = Value::Ref(graph.RootId());
    // Tested ahead of Record, which makes the same check, so that a wrong root is reported by what
    // it actually is.
    if (!decoder.ClassObject(root, LayoutOf<PlayerModel>().ClassName())) {
        return nrbf::Error{"the stream's root is " + Describe(graph.Root()) + ", not a PlayerModel", std::nullopt};
    }
    std::shared_ptr<PlayerModel> player = decoder.Record(root, LayoutOf<PlayerModel>(), "the root");
    // Each path on which Record returns null has called Fail first, so a message is there to hand
    // over.
    if (!player) return nrbf::Error{decoder.error, std::nullopt};
    return player;
}

}  // namespace game
