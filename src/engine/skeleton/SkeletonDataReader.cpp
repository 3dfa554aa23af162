/*
 * Turns a parsed JSON document into checked skeleton data, replacing names with indices along the
 * way. Each list is read into the data in an order that lets later entries refer to earlier ones,
 * and each entry is stored only once it is complete. Helpers fetch and check single values; they
 * all take the place of the value in the document, so the first fault throws a SkeletonDataError
 * that names it. What gets through satisfies rules that posing relies on, such as parents before
 * children and keys in time order.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>

#include "engine/resources/FieldTraits.h"
#include "engine/skeleton/AttachmentShapes.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

using nlohmann::json;

// Reads our skeleton JSON, keeping the place under way for messages such as
// `animations[2] "be-blink"/bones/head/rotate[1]/time: expected a number`.
class SkeletonDataReader {
 public:
  explicit SkeletonDataReader(SkeletonData& data) : data_(data) {}

  // The order of the lists matters: slots name bones, skins name slots, and animations name bones,
  // slots, attachments and events. Each name is looked up in what has been read so far, so moving
  // a list ahead of one it refers to would make valid documents fail.
  void ReadDocument(const json& doc) {
    Expect(doc.is_object(), "", "expected an object");
    CheckKeys(doc, "", {"bones", "slots", "skins", "events", "animations"});
    ForEachInList(doc, "bones", "", [&](const json& v, const std::string& at) { ReadBone(v, at); });
    ForEachInList(doc, "slots", "", [&](const json& v, const std::string& at) { ReadSlot(v, at); });
    ForEachInList(doc, "skins", "", [&](const json& v, const std::string& at) { ReadSkin(v, at); });
    ForEachInList(doc, "events", "",
                  [&](const json& v, const std::string& at) { ReadEvent(v, at); });
    ForEachInList(doc, "animations", "",
                  [&](const json& v, const std::string& at) { ReadAnimation(v, at); });
    // Slots name their setup attachments before the skins are read, so these names can be checked
    // only here.
    CheckSetupAttachments();
  }

 private:
  using Visitor = std::function<void(const json&, const std::string&)>;

  // Being noreturn lets CurveOf end in a call to this without a return value. An empty place, used
  // for the document itself, leaves the message without a prefix.
  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw SkeletonDataError(where.empty() ? what : where + ": " + what);
  }
  static void Expect(bool ok, const std::string& where, const std::string& what) {
    if (!ok) Fail(where, what);
  }
  static std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "/" + key;
  }
  static std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

  // Unknown keys are mistakes (a misspelt "rotaton" would otherwise be ignored).
  static void CheckKeys(const json& object, const std::string& where,
                        std::initializer_list<const char*> allowed) {
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      bool known = std::any_of(allowed.begin(), allowed.end(),
                               [&](const char* name) { return key == name; });
      if (!known) Fail(Join(where, key), "unknown key");
    }
  }

  static void ForEachInList(const json& object, const char* key, const std::string& where,
                            const Visitor& visit) {
    // A missing list counts as empty, but a null one is an error. Entries get their index in the
    // place, such as "bones[3]".
    if (!object.contains(key)) return;
    const json& list = object[key];
    std::string at = Join(where, key);
    Expect(list.is_array(), at, "expected a list, got " + detail::JsonKind(list));
    for (size_t i = 0; i < list.size(); ++i) visit(list[i], at + "[" + std::to_string(i) + "]");
  }

  // The visitor gets an entry's name only as the last part of its place. JSON objects here iterate
  // in key order, not in the order of the file, so nothing may depend on the order in which the
  // entries were written.
  static void ForEachInObject(const json& object, const char* key, const std::string& where,
                              const Visitor& visit) {
    if (!object.contains(key)) return;
    const json& map = object[key];
    std::string at = Join(where, key);
    Expect(map.is_object(), at, "expected an object, got " + detail::JsonKind(map));
    for (const auto& [name, value] : map.items()) visit(value, at + "/" + name);
  }

  // Without a fallback the number is required. A null is not taken as missing here and fails as a
  // wrong type, unlike optional text.
  static float Number(const json& object, const char* key, const std::string& where,
                      std::optional<float> fallback = std::nullopt) {
    std::string at = Join(where, key);
    if (!object.contains(key)) {
      Expect(fallback.has_value(), at, "missing");
      return *fallback;
    }
    const json& v = object[key];
    Expect(v.is_number(), at, "expected a number, got " + detail::JsonKind(v));
    double value = v.get<double>();
    // The range is checked on the double, before narrowing: 1e39 is a fine double but lies beyond
    // the largest float, about 3.4e38, and converting it would be undefined.
    Expect(std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max(), at,
           "number out of range");
    return static_cast<float>(value);
  }

  // Passes no fallback, so the value is required as well as above 0.
  static float Positive(const json& object, const char* key, const std::string& where) {
    float value = Number(object, key, where);
    Expect(value > 0, Join(where, key), "must be greater than 0");
    return value;
  }

  static std::string Text(const json& object, const char* key, const std::string& where,
                          std::optional<std::string> fallback = std::nullopt) {
    std::string at = Join(where, key);
    // For optional text null means the same as leaving the key out. For required text null goes on
    // to the type check, so the message says what was found instead of "missing".
    if (!object.contains(key) || (fallback && object[key].is_null())) {
      Expect(fallback.has_value(), at, "missing");
      return *fallback;
    }
    const json& v = object[key];
    Expect(v.is_string(), at, "expected a string, got " + detail::JsonKind(v));
    return v.get<std::string>();
  }

  // Also checks that the entry is an object, so the readers call this before they look at the
  // other keys.
  static std::string Name(const json& object, const std::string& where) {
    Expect(object.is_object(), where, "expected an object, got " + detail::JsonKind(object));
    std::string name = Text(object, "name", where);
    Expect(!name.empty(), Join(where, "name"), "must not be empty");
    return name;
  }

  static Color ColorOf(const json& object, const char* key, const std::string& where) {
    // A missing colour gives the default Color. Callers that need one must check for the key
    // themselves, as the colour timeline does.
    if (!object.contains(key)) return {};
    Color color;
    LoadContext unused;
    try {
      FieldTraits<Color>::Read(object[key], color, unused);
    } catch (const FieldError& error) {
      // Rethrown as this reader's own error, because the field code does not know the place and
      // LoadFromFile catches only SkeletonDataError from Read.
      Fail(Join(where, key), error.what());
    }
    return color;
  }

  static Vector2 Point(const json& v, const std::string& where) {
    Expect(v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(), where,
           "expected a point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
  }

  static std::vector<Vector2> Points(const json& v, const std::string& where, size_t minimum) {
    Expect(v.is_array(), where, "expected a list of points, got " + detail::JsonKind(v));
    Expect(v.size() >= minimum, where, "needs at least " + std::to_string(minimum) + " points");
    std::vector<Vector2> points;
    for (size_t i = 0; i < v.size(); ++i)
      points.push_back(Point(v[i], where + "[" + std::to_string(i) + "]"));
    return points;
  }

  // The place passed in is that of the reference, not of the bone, so the message points at the
  // entry that holds the bad name.
  int BoneIndex(const std::string& name, const std::string& where) const {
    int index = data_.FindBone(name);
    Expect(index >= 0, where, "no bone " + Quoted(name));
    return index;
  }
  int SlotIndex(const std::string& name, const std::string& where) const {
    int index = data_.FindSlot(name);
    Expect(index >= 0, where, "no slot " + Quoted(name));
    return index;
  }
  // Looks through all skins, since the skin worn can change at run time. A name that one skin has
  // is accepted even if the others and the default lack it.
  bool AttachmentExists(int slot, std::string_view name) const {
    return std::any_of(data_.skins_.begin(), data_.skins_.end(),
                       [&](const Skin& skin) { return skin.Find(slot, name) != nullptr; });
  }

  void ReadBone(const json& v, const std::string& where) {
    BoneData bone;
    bone.name = Name(v, where);
    CheckKeys(v, where, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
    Expect(data_.FindBone(bone.name) < 0, Join(where, "name"),
           "a second bone " + Quoted(bone.name));
    std::string parent = Text(v, "parent", where, "");
    if (!parent.empty()) {
      // This bone is not stored yet, so the search sees only earlier ones. A bone can't be its own
      // parent, and a parent's index is below its child's: with "root" at 0, its child "arm" gets
      // index 1 or more. UpdateWorldTransform needs this to finish in a single pass.
      bone.parent = data_.FindBone(parent);
      Expect(bone.parent >= 0, Join(where, "parent"),
             "no bone " + Quoted(parent) + " before this one");
    }
    bone.x = Number(v, "x", where, 0.0f);
    bone.y = Number(v, "y", where, 0.0f);
    bone.rotation = Number(v, "rotation", where, 0.0f);
    bone.scaleX = Number(v, "scaleX", where, 1.0f);
    bone.scaleY = Number(v, "scaleY", where, 1.0f);
    bone.length = Number(v, "length", where, 0.0f);
    data_.bones_.push_back(std::move(bone));
  }

  void ReadSlot(const json& v, const std::string& where) {
    SlotData slot;
    slot.name = Name(v, where);
    CheckKeys(v, where, {"name", "bone", "color", "attachment"});
    Expect(data_.FindSlot(slot.name) < 0, Join(where, "name"),
           "a second slot " + Quoted(slot.name));
    slot.bone = BoneIndex(Text(v, "bone", where), Join(where, "bone"));
    slot.color = ColorOf(v, "color", where);
    // Stored unchecked for now; CheckSetupAttachments looks it up once the skins are known.
    slot.attachmentName = Text(v, "attachment", where, "");
    data_.slots_.push_back(std::move(slot));
  }

  void ReadSkin(const json& v, const std::string& where) {
    std::string name = Name(v, where);
    CheckKeys(v, where, {"name", "attachments"});
    Expect(!data_.FindSkin(name), Join(where, "name"), "a second skin " + Quoted(name));
    Skin skin(name);
    ForEachInObject(v, "attachments", where, [&](const json& slotMap, const std::string& at) {
      // The slot's name is the text after the last slash: "skins[0]/attachments/head" gives
      // "head".
      std::string slotName = at.substr(at.rfind('/') + 1);
      int slot = SlotIndex(slotName, at);
      Expect(slotMap.is_object(), at, "expected an object of attachments");
      for (const auto& [attachmentName, attachment] : slotMap.items())
        skin.Add(slot, ReadAttachment(attachmentName, attachment, at + "/" + attachmentName));
    });
    data_.skins_.push_back(std::move(skin));
  }

  static Attachment ReadAttachment(const std::string& name, const json& v,
                                   const std::string& where) {
    Expect(v.is_object(), where, "expected an object, got " + detail::JsonKind(v));
    Attachment a;
    a.name = name;
    a.color = ColorOf(v, "color", where);
    // The type is read before the keys are checked because it decides which keys are allowed.
    std::string type = Text(v, "type", where);
    // Read for all types, though polygons and lines have no centre. If one of those gives x or y,
    // its own key check below rejects it, so the value is not silently ignored.
    Vector2 center{Number(v, "x", where, 0.0f), Number(v, "y", where, 0.0f)};
    if (type == "region") {
      CheckKeys(v, where, {"type", "sprite", "x", "y", "rotation", "width", "height", "color"});
      a.sprite = Text(v, "sprite", where);
      Expect(!a.sprite.empty(), Join(where, "sprite"), "must not be empty");
      shapes::SpriteQuad(a, center, Number(v, "rotation", where, 0.0f), Positive(v, "width", where),
                         Positive(v, "height", where));
    } else if (type == "circle") {
      CheckKeys(v, where, {"type", "x", "y", "rotation", "radius", "radiusY", "color"});
      float radius = Positive(v, "radius", where);
      // A missing radiusY makes a circle, so radius 10 alone gives 10 by 10. One that is given
      // must be above 0 like the radius.
      float radiusY = v.contains("radiusY") ? Positive(v, "radiusY", where) : radius;
      shapes::Ellipse(a, center, Number(v, "rotation", where, 0.0f), radius, radiusY);
    } else if (type == "rect") {
      CheckKeys(v, where, {"type", "x", "y", "rotation", "width", "height", "radius", "color"});
      shapes::RoundedRect(a, center, Number(v, "rotation", where, 0.0f),
                          Positive(v, "width", where), Positive(v, "height", where),
                          Number(v, "radius", where, 0.0f));
    } else if (type == "polygon") {
      CheckKeys(v, where, {"type", "points", "color"});
      Expect(v.contains("points"), Join(where, "points"), "missing");
      // Three points are the least that enclose an area. Polygon returns false for points it can't
      // use, and that becomes an error at the list as a whole.
      Expect(shapes::Polygon(a, Points(v["points"], Join(where, "points"), 3)),
             Join(where, "points"), "not a simple polygon (edges cross or all points on a line)");
    } else if (type == "line") {
      CheckKeys(v, where, {"type", "points", "paths", "width", "color"});
      std::vector<std::vector<Vector2>> paths;
      // A line may give "points", "paths" or both; "points" becomes the first stroke. An empty
      // "paths" list alone adds nothing and fails the check below.
      if (v.contains("points")) paths.push_back(Points(v["points"], Join(where, "points"), 2));
      ForEachInList(v, "paths", where, [&](const json& path, const std::string& at) {
        paths.push_back(Points(path, at, 2));
      });
      Expect(!paths.empty(), where, "a line needs \"points\" or \"paths\"");
      shapes::Strokes(a, paths, Positive(v, "width", where));
    } else {
      Fail(Join(where, "type"),
           "unknown attachment type " + Quoted(type) + " (region, circle, rect, polygon or line)");
    }
    // Triangles hold 16-bit indices. At the limit of 65535 vertices the highest index is 65534,
    // which still fits. The count is known only after the shape has been built.
    Expect(a.vertices.size() <= std::numeric_limits<uint16_t>::max(), where, "too many vertices");
    return a;
  }

  void ReadEvent(const json& v, const std::string& where) {
    EventData event;
    event.name = Name(v, where);
    CheckKeys(v, where, {"name", "int", "float", "string"});
    Expect(!data_.FindEvent(event.name), Join(where, "name"),
           "a second event " + Quoted(event.name));
    // The number is read as a float and cut toward zero, so 2.7 is stored as 2.
    event.intValue = static_cast<int>(Number(v, "int", where, 0.0f));
    event.floatValue = Number(v, "float", where, 0.0f);
    event.stringValue = Text(v, "string", where, "");
    data_.events_.push_back(std::move(event));
  }

  static Curve CurveOf(const json& key, const std::string& where) {
    // A missing or null curve means linear.
    std::string curve = Text(key, "curve", where, "linear");
    if (curve == "linear") return Curve::Linear;
    if (curve == "stepped") return Curve::Stepped;
    Fail(Join(where, "curve"), "expected \"linear\" or \"stepped\", got " + Quoted(curve));
  }

  // Times of a timeline's keys must not go backwards.
  static float KeyTime(const json& key, const std::string& where, float previous) {
    // A missing time means 0, so only keys at the start of a timeline can leave it out. Equal
    // times are allowed: 0, 0.5, 0.5 passes, while 0.4 after 0.5 fails.
    float time = Number(key, "time", where, 0.0f);
    Expect(time >= 0, Join(where, "time"), "must not be negative");
    Expect(time >= previous, Join(where, "time"), "keys must be in time order");
    return time;
  }

  // Reads one timeline of a bone; an absent one gives an empty list. The order of valueKeys fixes
  // where each number goes in Key::value, so it must match what the comment on Key promises.
  static std::vector<Key> NumericKeys(const json& owner, const char* kind, const std::string& where,
                                      std::initializer_list<const char*> valueKeys,
                                      float fallback) {
    std::vector<Key> keys;
    ForEachInList(owner, kind, where, [&](const json& v, const std::string& at) {
      Expect(v.is_object(), at, "expected an object, got " + detail::JsonKind(v));
      std::vector<const char*> allowed{"time", "curve"};
      // The allowed keys are put together at run time, which an initializer list can't do, so
      // CheckKeys can't be used here.
      allowed.insert(allowed.end(), valueKeys.begin(), valueKeys.end());
      for (const auto& item : v.items())
        if (std::find_if(allowed.begin(), allowed.end(),
                         [&](const char* k) { return item.key() == k; }) == allowed.end())
          Fail(Join(at, item.key()), "unknown key");
      Key key;
      key.time = KeyTime(v, at, keys.empty() ? 0.0f : keys.back().time);
      key.curve = CurveOf(v, at);
      int i = 0;
      // Left-out values get the fallback, 0 for angles and offsets and 1 for scale, the values
      // that change nothing. A scale key with only x = 2 becomes {2, 1, 0, 0}.
      for (const char* valueKey : valueKeys) key.value[i++] = Number(v, valueKey, at, fallback);
      keys.push_back(key);
    });
    // An absent timeline is fine, but one that is present and empty is an error.
    Expect(!owner.contains(kind) || !keys.empty(), Join(where, kind), "needs at least one key");
    return keys;
  }

  void ReadAnimation(const json& v, const std::string& listPlace) {
    Animation animation;
    animation.name = Name(v, listPlace);
    // From here on the place includes the name, which makes messages easier to find than an index
    // alone.
    std::string where = listPlace + " " + Quoted(animation.name);
    CheckKeys(v, where, {"name", "bones", "slots", "events"});
    Expect(!data_.FindAnimation(animation.name), where, "a second animation of that name");
    float duration = 0;
    // The duration is the latest time of all timelines and events: a rotation that ends at 0.8
    // with an event at 1.2 gives 1.2. An animation without keys lasts 0.
    auto extend = [&](float time) { duration = std::max(duration, time); };

    ForEachInObject(v, "bones", where, [&](const json& timelines, const std::string& at) {
      int bone = BoneIndex(at.substr(at.rfind('/') + 1), at);
      Expect(timelines.is_object(), at, "expected an object of timelines");
      CheckKeys(timelines, at, {"rotate", "translate", "scale"});
      auto add = [&](BoneTimeline::Kind kind, std::vector<Key> keys) {
        if (keys.empty()) return;
        // Keys are in time order, so the last one has the latest time. It must be read before the
        // keys are moved away in the next step.
        extend(keys.back().time);
        animation.boneTimelines.push_back({bone, kind, std::move(keys)});
      };
      add(BoneTimeline::Kind::Rotate, NumericKeys(timelines, "rotate", at, {"angle"}, 0));
      add(BoneTimeline::Kind::Translate, NumericKeys(timelines, "translate", at, {"x", "y"}, 0));
      add(BoneTimeline::Kind::Scale, NumericKeys(timelines, "scale", at, {"x", "y"}, 1));
    });

    ForEachInObject(v, "slots", where, [&](const json& timelines, const std::string& at) {
      int slot = SlotIndex(at.substr(at.rfind('/') + 1), at);
      Expect(timelines.is_object(), at, "expected an object of timelines");
      CheckKeys(timelines, at, {"attachment", "color"});
      AttachmentTimeline attachments{slot, {}};
      ForEachInList(timelines, "attachment", at, [&](const json& key, const std::string& keyAt) {
        Expect(key.is_object(), keyAt, "expected an object, got " + detail::JsonKind(key));
        CheckKeys(key, keyAt, {"time", "name"});
        float previous = attachments.keys.empty() ? 0.0f : attachments.keys.back().time;
        // A missing or null name is stored as empty, which makes the slot show nothing from this
        // key on.
        AttachmentKey k{KeyTime(key, keyAt, previous), Text(key, "name", keyAt, "")};
        Expect(k.name.empty() || AttachmentExists(slot, k.name), Join(keyAt, "name"),
               "no attachment " + Quoted(k.name) + " for this slot in any skin");
        attachments.keys.push_back(std::move(k));
      });
      // An empty list adds no timeline, so ResetKeyedSlots and Apply see only slots that have
      // keys.
      if (!attachments.keys.empty()) {
        extend(attachments.keys.back().time);
        animation.attachmentTimelines.push_back(std::move(attachments));
      }
      std::vector<Key> colors;
      ForEachInList(timelines, "color", at, [&](const json& key, const std::string& keyAt) {
        Expect(key.is_object(), keyAt, "expected an object, got " + detail::JsonKind(key));
        CheckKeys(key, keyAt, {"time", "color", "curve"});
        // ColorOf would quietly return the default colour for a key without one.
        Expect(key.contains("color"), Join(keyAt, "color"), "missing");
        Key k;
        k.time = KeyTime(key, keyAt, colors.empty() ? 0.0f : colors.back().time);
        k.curve = CurveOf(key, keyAt);
        Color c = ColorOf(key, "color", keyAt);
        k.value = {c.r, c.g, c.b, c.a};
        colors.push_back(k);
      });
      if (!colors.empty()) {
        extend(colors.back().time);
        animation.colorTimelines.push_back({slot, std::move(colors)});
      }
    });

    ForEachInList(v, "events", where, [&](const json& key, const std::string& at) {
      Expect(key.is_object(), at, "expected an object, got " + detail::JsonKind(key));
      CheckKeys(key, at, {"time", "name", "int", "float", "string"});
      std::string name = Text(key, "name", at);
      // Points into the event list, which does not grow while animations are read. The event's
      // values stand in for those the key leaves out: with a declared int of 3, a key without
      // "int" fires with 3.
      const EventData* defaults = data_.FindEvent(name);
      Expect(defaults != nullptr, Join(at, "name"), "no event " + Quoted(name) + " declared");
      // Passing 0 as the previous time checks only that the time is not negative, so events may be
      // listed in any order and are sorted below.
      Event event{name, KeyTime(key, at, 0.0f),
                  static_cast<int>(Number(key, "int", at, static_cast<float>(defaults->intValue))),
                  Number(key, "float", at, defaults->floatValue),
                  Text(key, "string", at, defaults->stringValue)};
      extend(event.time);
      animation.events.push_back(std::move(event));
    });
    // The sort is stable, so events at the same time keep the order of the file.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    animation.duration = duration;
    data_.animations_.push_back(std::move(animation));
  }

  void CheckSetupAttachments() const {
    for (size_t i = 0; i < data_.slots_.size(); ++i) {
      const SlotData& slot = data_.slots_[i];
      if (!slot.attachmentName.empty() &&
          !AttachmentExists(static_cast<int>(i), slot.attachmentName))
        Fail("slots[" + std::to_string(i) + "]/attachment",
             "no attachment " + Quoted(slot.attachmentName) + " for this slot in any skin");
    }
  }

  // Filled in place and also searched while reading, so it must outlive the reader.
  SkeletonData& data_;
};

std::shared_ptr<SkeletonData> SkeletonData::Read(const json& document, std::string name) {
  // Held by a shared pointer from the start, so if reading throws, the partly filled data is freed
  // and the caller gets only the error.
  auto data = std::make_shared<SkeletonData>();
  data->name_ = std::move(name);
  SkeletonDataReader(*data).ReadDocument(document);
  return data;
}

}  // namespace engine
