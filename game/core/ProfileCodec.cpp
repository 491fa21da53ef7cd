// One member table per record class drives both directions, so the stored member names, types and order are
// written down once.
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

namespace game {
namespace {

namespace nrbf = engine::nrbf;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

const std::string& Library() {
    static const std::string name = "Velmora, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

const nrbf::ListElement& IntElement() {
    static const nrbf::ListElement element = nrbf::ListElement::Primitive(PrimitiveType::Int32);
    return element;
}

const nrbf::ListElement& StringElement() {
    static const nrbf::ListElement element = nrbf::ListElement::String();
    return element;
}

class Encoder;
class Decoder;

// The members of one record class: their stored names and types, and how each is written and read.
template <typename T>
class Layout {
public:
    struct Entry {
        std::function<Value(const T&, Encoder&)> write;
        std::function<bool(T&, const Value&, Decoder&)> read;
    };

    explicit Layout(std::string className, std::function<std::shared_ptr<T>()> makeNew)
        : info(std::make_shared<nrbf::ClassInfo>()), create(std::move(makeNew)) {
        info->name = std::move(className);
        info->libraryName = Library();
    }

    template <typename V>
    Layout& Primitive(const char* name, V T::*member);
    Layout& String(const char* name, std::string T::*member);
    Layout& String(const char* name, std::optional<std::string> T::*member);
    Layout& DateTime(const char* name, nrbf::DateTime T::*member);
    template <typename E>
    Layout& Enum(const char* name, const char* enumName, E T::*member);
    Layout& IntList(const char* name, List<int32_t> T::*member);
    Layout& StringList(const char* name, std::optional<List<std::string>> T::*member);
    template <typename R>
    Layout& Record(const char* name, std::shared_ptr<R> T::*member, const Layout<R>& layout);
    template <typename R>
    Layout& RecordList(const char* name, List<std::shared_ptr<R>> T::*member, const Layout<R>& layout);

    [[nodiscard]] const std::string& ClassName() const { return info->name; }
    [[nodiscard]] MemberType AsMemberType() const { return MemberType::Class(info->name, Library()); }

    std::shared_ptr<nrbf::ClassInfo> info;
    std::vector<Entry> entries;
    std::function<std::shared_ptr<T>()> create;

private:
    void Add(const char* name, MemberType type, Entry entry) {
        info->memberNames.emplace_back(name);
        info->memberTypes.push_back(std::move(type));
        entries.push_back(std::move(entry));
    }
};

class Encoder {
public:
    Value String(const std::string& text) {
        const auto it = strings.find(text);
        if (it != strings.end()) return Value::Ref(it->second);
        const int32_t id = graph.AddString(text);
        strings.emplace(text, id);
        return Value::Ref(id);
    }
    Value String(const std::optional<std::string>& text) { return text ? String(*text) : Value::Null(); }

    // A value type: a fresh inline object each time, as .NET writes a struct or enumeration member.
    Value Enum(const std::shared_ptr<const nrbf::ClassInfo>& info, int32_t value) {
        return Value::Ref(graph.AddClass(info, {Value::Int32(value)}, true));
    }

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
        if (identity) objects.emplace(identity, id);
        std::vector<Value> values;
        values.reserve(layout.entries.size());
        for (const auto& entry : layout.entries) values.push_back(entry.write(object, *this));
        graph.Find(id)->values = std::move(values);
        return id;
    }

    template <typename Item, typename Make>
    Value List(const game::List<Item>& list, const nrbf::ListElement& element, Make make) {
        std::vector<Value> items;
        items.reserve(size_t(list.Capacity()));
        for (const Item& item : list) items.push_back(make(item));
        return Value::Ref(nrbf::GenericList::Add(graph, element, std::move(items), list.Capacity(), list.Version()));
    }

    nrbf::Graph graph;

private:
    std::unordered_map<std::string, int32_t> strings;
    std::unordered_map<const void*, int32_t> objects;
};

class Decoder {
public:
    explicit Decoder(const nrbf::Graph& source) : graph(source) {}

    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    // The object a value refers to when it is an object of the named class.
    const nrbf::Object* ClassObject(const Value& value, const std::string& className) const {
        const nrbf::Object* object = graph.Deref(value);
        if (!object || object->kind != nrbf::ObjectKind::Class || !object->classInfo ||
            object->classInfo->name != className) {
            return nullptr;
        }
        return object;
    }

    template <typename R>
    std::shared_ptr<R> Record(const Value& value, const Layout<R>& layout, const std::string& where) {
        const nrbf::Object* object = ClassObject(value, layout.ClassName());
        if (!object) {
            Fail(where + " is not a " + layout.ClassName() + " object");
            return nullptr;
        }
        if (const auto it = objects.find(object->id); it != objects.end()) {
            return std::static_pointer_cast<R>(it->second);
        }
        std::shared_ptr<R> record = layout.create();
        objects.emplace(object->id, record);
        const std::vector<size_t>& at = Positions(*object->classInfo, *layout.info);
        for (size_t i = 0; i < layout.entries.size(); ++i) {
            const std::string& member = layout.info->memberNames[i];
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
        if (!contents.Ok()) return Fail(contents.Failure().message);
        std::vector<Item> items;
        items.reserve(contents.Get().items.size());
        for (const Value& stored : contents.Get().items) {
            Item item{};
            if (!convert(stored, item)) return false;
            items.push_back(std::move(item));
        }
        out = game::List<Item>::FromStored(std::move(items), contents.Get().capacity, contents.Get().version);
        return true;
    }

    // A string member; null reads as "" where the field cannot be null.
    bool Text(const Value& value, std::optional<std::string>& out) const {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        const std::string* text = graph.StringOf(value);
        if (!text) return false;
        out = *text;
        return true;
    }

    const nrbf::Graph& graph;
    std::string error;

private:
    // Where each of our members sits in a stored class's members (past the end when missing); worked out once
    // per stored metadata, which every object of the class shares.
    const std::vector<size_t>& Positions(const nrbf::ClassInfo& stored, const nrbf::ClassInfo& ours) {
        auto [it, inserted] = positions.try_emplace(&stored);
        if (inserted) {
            it->second.reserve(ours.memberNames.size());
            for (const std::string& member : ours.memberNames) {
                it->second.push_back(stored.MemberIndex(member).value_or(SIZE_MAX));
            }
        }
        return it->second;
    }

    std::unordered_map<int32_t, std::shared_ptr<void>> objects;
    std::unordered_map<const nrbf::ClassInfo*, std::vector<size_t>> positions;
};

// The primitive type a field of C++ type V is stored as.
template <typename V>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<V, bool>) return PrimitiveType::Boolean;
    if constexpr (std::is_same_v<V, int32_t>) return PrimitiveType::Int32;
    if constexpr (std::is_same_v<V, int64_t>) return PrimitiveType::Int64;
    if constexpr (std::is_same_v<V, float>) return PrimitiveType::Single;
}

template <typename T>
template <typename V>
Layout<T>& Layout<T>::Primitive(const char* name, V T::*member) {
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
             const V* stored = value.As<V>();
             if (!stored) return false;
             object.*member = *stored;
             return true;
         }});
    return *this;
}

template <typename T>
Layout<T>& Layout<T>::String(const char* name, std::string T::*member) {
    Add(name, MemberType::String(),
        {[member](const T& object, Encoder& encoder) { return encoder.String(object.*member); },
         [member](T& object, const Value& value, Decoder& decoder) {
             std::optional<std::string> text;
             if (!decoder.Text(value, text)) return false;
             object.*member = text.value_or(std::string());
             return true;
         }});
    return *this;
}

template <typename T>
Layout<T>& Layout<T>::String(const char* name, std::optional<std::string> T::*member) {
    Add(name, MemberType::String(),
        {[member](const T& object, Encoder& encoder) { return encoder.String(object.*member); },
         [member](T& object, const Value& value, Decoder& decoder) {
             return decoder.Text(value, object.*member);
         }});
    return *this;
}

template <typename T>
Layout<T>& Layout<T>::DateTime(const char* name, nrbf::DateTime T::*member) {
    Add(name, MemberType::Primitive(PrimitiveType::DateTime),
        {[member](const T& object, Encoder&) { return Value::MakeDateTime(object.*member); },
         [member](T& object, const Value& value, Decoder&) {
             const nrbf::DateTime* stored = value.As<nrbf::DateTime>();
             if (!stored) return false;
             object.*member = *stored;
             return true;
         }});
    return *this;
}

template <typename T>
template <typename E>
Layout<T>& Layout<T>::Enum(const char* name, const char* enumName, E T::*member) {
    auto enumInfo = std::make_shared<nrbf::ClassInfo>();
    enumInfo->name = enumName;
    enumInfo->libraryName = Library();
    enumInfo->memberNames = {"value__"};
    enumInfo->memberTypes = {MemberType::Primitive(PrimitiveType::Int32)};
    std::shared_ptr<const nrbf::ClassInfo> shared = std::move(enumInfo);
    Add(name, MemberType::Class(enumName, Library()),
        {[member, shared](const T& object, Encoder& encoder) {
             return encoder.Enum(shared, static_cast<int32_t>(object.*member));
         },
         [member, className = std::string(enumName)](T& object, const Value& value, Decoder& decoder) {
             // The .NET form is an object of the enumeration class; a plain Int32 is accepted too.
             const Value* stored = &value;
             if (const nrbf::Object* boxed = decoder.ClassObject(value, className)) stored = boxed->Member("value__");
             const int32_t* number = stored ? stored->As<int32_t>() : nullptr;
             if (!number) return false;
             object.*member = static_cast<E>(*number);
             return true;
         }});
    return *this;
}

template <typename T>
Layout<T>& Layout<T>::IntList(const char* name, List<int32_t> T::*member) {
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
    return *this;
}

template <typename T>
Layout<T>& Layout<T>::StringList(const char* name, std::optional<List<std::string>> T::*member) {
    Add(name, MemberType::SystemClass(nrbf::GenericList::TypeName(StringElement())),
        {[member](const T& object, Encoder& encoder) {
             if (!(object.*member)) return Value::Null();
             return encoder.List(*(object.*member), StringElement(),
                                 [&encoder](const std::string& item) { return encoder.String(item); });
         },
         [member](T& object, const Value& value, Decoder& decoder) {
             if (value.IsNull()) {
                 (object.*member).reset();
                 return true;
             }
             List<std::string> list;
             const bool ok = decoder.List(value, list, [&decoder](const Value& stored, std::string& item) {
                 std::optional<std::string> text;
                 if (!decoder.Text(stored, text)) return false;
                 item = text.value_or(std::string());
                 return true;
             });
             if (ok) object.*member = std::move(list);
             return ok;
         }});
    return *this;
}

template <typename T>
template <typename R>
Layout<T>& Layout<T>::Record(const char* name, std::shared_ptr<R> T::*member, const Layout<R>& layout) {
    Add(name, layout.AsMemberType(),
        {[member, &layout](const T& object, Encoder& encoder) { return encoder.Record(object.*member, layout); },
         [member, &layout, name](T& object, const Value& value, Decoder& decoder) {
             // A missing record is replaced by a new one: start-up needs one to read.
             object.*member = value.IsNull() ? layout.create() : decoder.Record(value, layout, name);
             return object.*member != nullptr;
         }});
    return *this;
}

template <typename T>
template <typename R>
Layout<T>& Layout<T>::RecordList(const char* name, List<std::shared_ptr<R>> T::*member, const Layout<R>& layout) {
    const nrbf::ListElement element = nrbf::ListElement::Class(layout.ClassName(), Library());
    Add(name, MemberType::SystemClass(nrbf::GenericList::TypeName(element)),
        {[member, &layout, element](const T& object, Encoder& encoder) {
             return encoder.List(object.*member, element,
                                 [&](const std::shared_ptr<R>& item) { return encoder.Record(item, layout); });
         },
         [member, &layout, name](T& object, const Value& value, Decoder& decoder) {
             return decoder.List(value, object.*member, [&](const Value& stored, std::shared_ptr<R>& item) {
                 if (stored.IsNull()) return true;
                 item = decoder.Record(stored, layout, std::string("an entry of ") + name);
                 return item != nullptr;
             });
         }});
    return *this;
}

const Layout<RemoteConfig>& RemoteConfigLayout() {
    static const Layout<RemoteConfig> layout = [] {
        using C = RemoteConfig;
        Layout<C> l("RemoteConfig", [] { return std::make_shared<C>(); });
        l.Primitive("DurationBetweenAds", &C::DurationBetweenAds)
            .Primitive("BaseGold", &C::BaseGold)
            .Primitive("CoinGold", &C::CoinGold)
            .Primitive("InitGold", &C::InitGold)
            .Primitive("NumberRevive", &C::NumberRevive)
            .Primitive("ShowInter", &C::ShowInter)
            .Primitive("UseAdmobInter", &C::UseAdmobInter)
            .Primitive("UseAdmobReward", &C::UseAdmobReward)
            .Primitive("TimeFirstInter", &C::TimeFirstInter)
            .Primitive("UseOpenInter", &C::UseOpenInter)
            .Primitive("AdditionInter", &C::AdditionInter)
            .Primitive("InterInteval", &C::InterInteval)
            .Primitive("LogLevelDetail", &C::LogLevelDetail)
            .Primitive("StartCar", &C::StartCar)
            .Primitive("ReviveFree", &C::ReviveFree)
            .Primitive("ShowInterGarage", &C::ShowInterGarage)
            .Primitive("ShowInterRoute", &C::ShowInterRoute)
            .Primitive("DelayInter", &C::DelayInter)
            .Primitive("NumberComplete", &C::NumberComplete)
            .Primitive("StartInter", &C::StartInter)
            .Primitive("ShowBanner", &C::ShowBanner)
            .Primitive("CheckNetwork", &C::CheckNetwork)
            .Primitive("LevelCheckNetwork", &C::LevelCheckNetwork);
        return l;
    }();
    return layout;
}

const Layout<LevelModel>& LevelLayout() {
    static const Layout<LevelModel> layout = [] {
        using L = LevelModel;
        Layout<L> l("LevelModel", [] { return std::make_shared<L>(); });
        l.Primitive("levelId", &L::levelId)
            .String("levelName", &L::levelName)
            .String("levelSource", &L::levelSource)
            .Primitive("levelTime", &L::levelTime)
            .Primitive("mode", &L::mode)
            .Primitive("baseGold", &L::baseGold)
            .Primitive("collectedCoin", &L::collectedCoin)
            .Primitive("currentTime", &L::currentTime)
            .Primitive("bestTime", &L::bestTime)
            .Primitive("goodTime", &L::goodTime)
            .Primitive("star", &L::star)
            .Primitive("currentStar", &L::currentStar)
            .Primitive("firstTime", &L::firstTime)
            .Primitive("unlock", &L::unlock)
            .Primitive("current", &L::current)
            .Primitive("totalScore", &L::totalScore);
        return l;
    }();
    return layout;
}

const Layout<CarModel>& CarLayout() {
    static const Layout<CarModel> layout = [] {
        using C = CarModel;
        Layout<C> l("CarModel", [] { return std::make_shared<C>(1); });
        l.Primitive("carId", &C::carId)
            .Primitive("price", &C::price)
            .Primitive("key", &C::key)
            .String("thumbnail", &C::thumbnail)
            .String("carName", &C::carName)
            .String("carSource", &C::carSource)
            .Primitive("mass", &C::mass)
            .Primitive("bonusPassLevel", &C::bonusPassLevel)
            .Primitive("engine", &C::engine)
            .Primitive("brake", &C::brake)
            .Primitive("steering", &C::steering)
            .String("carThumb", &C::carThumb)
            .StringList("carDes", &C::carDes)
            .IntList("color", &C::color)
            .Primitive("baseColor", &C::baseColor);
        return l;
    }();
    return layout;
}

const Layout<PlayerModel>& PlayerLayout() {
    static const Layout<PlayerModel> layout = [] {
        using P = PlayerModel;
        Layout<P> l("PlayerModel", [] { return std::make_shared<P>(); });
        l.Primitive("sound", &P::sound)
            .Primitive("music", &P::music)
            .Primitive("quality", &P::quality)
            .Enum("driveDirect", "DriveDirect", &P::driveDirect)
            .Enum("driveType", "DriveMobile", &P::driveType)
            .Primitive("currentCar", &P::currentCar)
            .Primitive("currentColor", &P::currentColor)
            .Primitive("currentSteer", &P::currentSteer)
            .Primitive("currentLevel", &P::currentLevel)
            .Primitive("currentMode", &P::currentMode)
            .Primitive("unlockLevel", &P::unlockLevel)
            .IntList("colorUnlocked", &P::colorUnlocked)
            .IntList("steerUnlocked", &P::steerUnlocked)
            .Primitive("chooseLang", &P::chooseLang)
            .Primitive("firstStart", &P::firstStart)
            .Primitive("dayLogin", &P::dayLogin)
            .Primitive("dailyReward", &P::dailyReward)
            .Primitive("currentGold", &P::currentGold)
            .DateTime("lastLogin", &P::lastLogin)
            .DateTime("lastClaim", &P::lastClaim)
            .Record("remoteConfig", &P::remoteConfig, RemoteConfigLayout())
            .Primitive("removeAds", &P::removeAds)
            .Primitive("showRate", &P::showRate)
            .Primitive("dailyRewardShow", &P::dailyRewardShow)
            .Primitive("completeCount", &P::completeCount)
            .Primitive("failCount", &P::failCount)
            .RecordList("levelData", &P::levelData, LevelLayout())
            .RecordList("listCar", &P::listCar, CarLayout());
        return l;
    }();
    return layout;
}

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
    encoder.graph.SetRootId(encoder.Add(player, PlayerLayout(), nullptr));
    return std::move(encoder.graph);
}

nrbf::Result<std::shared_ptr<PlayerModel>> ProfileCodec::FromGraph(const nrbf::Graph& graph) {
    Decoder decoder(graph);
    const Value root = Value::Ref(graph.RootId());
    if (!decoder.ClassObject(root, PlayerLayout().ClassName())) {
        return nrbf::Error{"the stream's root is " + Describe(graph.Root()) + ", not a PlayerModel", std::nullopt};
    }
    std::shared_ptr<PlayerModel> player = decoder.Record(root, PlayerLayout(), "the root");
    if (!player) return nrbf::Error{decoder.error, std::nullopt};
    return player;
}

}  // namespace game
