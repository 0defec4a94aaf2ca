/*
 * Turns the JSON of a template or scene into a flat vector of PrefabNode linked by parent index.
 * The work runs in two passes: ParseNode walks the JSON, appends nodes and queues the field values
 * of their components, then CompileFields turns the queue into setters. The split exists because a
 * field may refer to an object that appears later in the document. A "template" entry pulls in
 * another Prefab through Resources, and its nodes are copied in with their indexes shifted. The
 * first failure stops the parse, and its JSON pointer and reason travel back through a chain of
 * false returns.
 */
#include "engine/io/PrefabParser.h"

#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Resources.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

using nlohmann::json;

// Children nested inside one file, and templates nested inside each other: far beyond real
// content, low enough that hostile files cannot exhaust the stack.
constexpr int kMaxChildDepth = 64;
constexpr int kMaxTemplateNesting = 32;
// Counts the template loads in progress across parsers. It lives outside TemplateParser because a
// nested template's file gets its own parser while the outer ParseInstance is still waiting for
// it.
int gTemplateNesting = 0;

// Escapes a key for use as one JSON Pointer segment: "a/b~c" becomes "a~1b~0c". Working one
// character at a time keeps the "~" written for a slash from being escaped again. PopPath also
// relies on this, since a raw slash in a key would look like a segment boundary.
std::string Escaped(std::string_view key) {
    std::string out;
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string At(const std::string& pointer, std::string_view key) {
    return pointer + "/" + Escaped(key);
}

// Array elements are addressed by position, so At("/objects", 2) gives "/objects/2". Digits need
// no escaping.
std::string At(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

class TemplateParser;

// Field decoding against the tree being parsed; references count from the file's root.
class ParserDecoder final : public FieldDecoder {
public:
    ParserDecoder(const TemplateParser& parser, std::string pointer)
        : parser_(parser), pointer_(std::move(pointer)) {}

    // Keeps a copy of the pointer as it is now, because pointer_ may change again through PopPath
    // before the caller reads failedAt(). Returns false so that a codec can return the call
    // directly.
    bool Fail(std::string reason) override {
        reason_ = std::move(reason);
        failedAt_ = pointer_;
        return false;
    }
    bool ResolveObject(std::string_view path, int& index) override;
    bool HasComponent(int index, ComponentTest test) const override;
    void PushPath(std::string_view segment) override { pointer_ = At(pointer_, segment); }
    // Cuts the last segment: "/components/0/a~1b" goes back to "/components/0". Pushes and pops
    // must balance, since on a pointer without a slash rfind gives npos and erase throws.
    void PopPath() override { pointer_.erase(pointer_.rfind('/')); }

    const std::string& failedAt() const { return failedAt_; }
    const std::string& reason() const { return reason_; }

private:
    const TemplateParser& parser_;
    std::string pointer_;
    std::string failedAt_;
    std::string reason_;
};

// State for parsing one document. ParseNode is called once for each root, then CompileFields once;
// the JSON must stay alive and unchanged until then, because the queued fields point into it.
class TemplateParser {
public:
    // nodes belongs to the caller and is appended to in place. top is the index from which object
    // references in field values are resolved.
    TemplateParser(const ComponentRegistry& registry, std::vector<PrefabNode>& nodes, int top)
        : registry_(registry), nodes_(nodes), top_(top) {}

    bool ParseNode(const json& in, const std::string& pointer, int parent, int depth,
                   std::string_view defaultName);
    bool CompileFields();

    // The node at path below from (-1: the roots of a scene); -1 when there is none.
    int Resolve(std::string_view path, int from) const;
    int ResolveFromTop(std::string_view path) const { return Resolve(path, top_); }
    bool NodeHasComponent(int node, FieldDecoder::ComponentTest test) const;

    // An empty pointer means the whole document and is shown as "/", as in "/: expected an
    // object". Returns false so that a failing step can end with return Fail(...).
    bool Fail(std::string pointer, std::string reason) {
        error_ = (pointer.empty() ? std::string("/") : pointer) + ": " + reason;
        return false;
    }
    const std::string& error() const { return error_; }

private:
    // Field values of one component, compiled once the whole tree exists.
    struct PendingFields {
        int node;
        // An index rather than a pointer, like node above it: nodes_ and the component vectors may
        // still grow after the entry is queued, which would leave a pointer dangling.
        std::size_t component;
        // Points into the caller's JSON document, so nothing is copied.
        const json* fields;
        std::string pointer;
        bool skipComponentKeys;  // "type" and "enabled" belong to the component entry
    };

    bool ParsePlainNode(const json& in, const std::string& pointer, int parent, int depth,
                        std::string_view defaultName);
    bool ParseInstance(const json& in, const std::string& pointer, int parent, int depth);
    bool ParseProperties(const json& in, const std::string& pointer, PrefabNode& node);
    bool ParseTransform(const json& in, const std::string& pointer, PrefabNode& node);
    bool ParseComponents(const json& in, const std::string& pointer, int node);
    bool ParseChildren(const json& in, const std::string& pointer, int node, int depth);
    bool ParseOverrides(const json& in, const std::string& pointer, int instance);
    bool ParseOverride(const json& in, const std::string& pointer, int target);
    bool CheckKeys(const json& in, const std::string& pointer,
                   std::initializer_list<std::string_view> allowed);
    template <class V>
    bool Decode(const json& in, const std::string& pointer, V& out);

    const ComponentRegistry& registry_;
    std::vector<PrefabNode>& nodes_;
    int top_;  // where references start: 0 for a template, -1 for a scene's roots
    // Kept in parse order, which is also the order in which CompileFields appends setters.
    std::vector<PendingFields> pending_;
    std::string error_;
};

// Resolves from the top of the document, not from the object whose field is being decoded. On
// failure index is left at -1.
bool ParserDecoder::ResolveObject(std::string_view path, int& index) {
    index = parser_.ResolveFromTop(path);
    return index >= 0 || Fail("no object at path \"" + std::string(path) + "\"");
}

bool ParserDecoder::HasComponent(int index, ComponentTest test) const {
    return parser_.NodeHasComponent(index, test);
}

// Stops at the first key outside the allowed list, so a misspelled key is an error instead of
// being silently ignored.
bool TemplateParser::CheckKeys(const json& in, const std::string& pointer,
                               std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : in.items()) {
        bool known = false;
        for (const std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            return Fail(At(pointer, key), "unknown key \"" + key + "\"");
        }
    }
    return true;
}

template <class V>
bool TemplateParser::Decode(const json& in, const std::string& pointer, V& out) {
    // Used for values that stand alone, such as names and vectors, while the tree is still
    // incomplete. Fail runs only when the codec returns false, and then reads the place and reason
    // from the decoder. A codec must therefore call decoder.Fail first, or the message would have
    // neither.
    ParserDecoder decoder(*this, pointer);
    return FieldCodec<V>::Decode(in, out, decoder) || Fail(decoder.failedAt(), decoder.reason());
}

// Both kinds of node pass through here, so the depth limit covers them alike. A root has depth 0,
// so 64 levels of children pass and the 65th is refused. The presence of "template" picks the
// branch; an instance gets no defaultName because its root keeps the name the template gave it.
bool TemplateParser::ParseNode(const json& in, const std::string& pointer, int parent, int depth,
                               std::string_view defaultName) {
    if (!in.is_object()) {
        return Fail(pointer, "expected an object");
    }
    if (depth > kMaxChildDepth) {
        return Fail(pointer, "objects are nested too deeply");
    }
    return in.contains("template") ? ParseInstance(in, pointer, parent, depth)
                                   : ParsePlainNode(in, pointer, parent, depth, defaultName);
}

bool TemplateParser::ParsePlainNode(const json& in, const std::string& pointer, int parent,
                                    int depth, std::string_view defaultName) {
    if (!CheckKeys(in, pointer,
                   {"name", "tag", "layer", "active", "transform", "components", "children"})) {
        return false;
    }
    // The index is kept because parsing children grows nodes_ and invalidates references into it.
    // Using nodes_.back() below is fine only because ParseProperties adds no nodes. A parent is
    // appended before its children, so its index is lower than theirs.
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().name = std::string(defaultName);
    nodes_.back().parent = parent;
    if (!ParseProperties(in, pointer, nodes_.back())) {
        return false;
    }
    if (const auto it = in.find("components"); it != in.end()) {
        if (!ParseComponents(*it, At(pointer, "components"), index)) {
            return false;
        }
    }
    if (const auto it = in.find("children"); it != in.end()) {
        return ParseChildren(*it, At(pointer, "children"), index, depth);
    }
    return true;
}

// Copies the template's nodes to the end of nodes_, then applies the instance's own keys. The
// order matters: overrides come before added components and children, so that override paths and
// component names match what the template contains and not what this instance adds.
bool TemplateParser::ParseInstance(const json& in, const std::string& pointer, int parent,
                                   int depth) {
    if (!CheckKeys(in, pointer,
                   {"template", "name", "tag", "layer", "active", "transform", "overrides",
                    "components", "children"})) {
        return false;
    }
    // The const operator[] requires the key to exist, which the contains check in ParseNode has
    // established.
    const json& templatePath = in["template"];
    const std::string templatePointer = At(pointer, "template");
    if (!templatePath.is_string()) {
        return Fail(templatePointer, "expected a template resource path");
    }
    // Checked before the load, so at most 32 loads are open at once and the next one down is
    // refused. The refusal then fails each enclosing template in turn.
    if (gTemplateNesting >= kMaxTemplateNesting) {
        return Fail(templatePointer, "templates are nested too deeply");
    }
    ++gTemplateNesting;
    const Prefab* nested = Resources::Load<Prefab>(templatePath.get<std::string>());
    --gTemplateNesting;
    // lastError is read immediately, since another failing load would replace it. Each level adds
    // its own pointer and template name, so the final message traces the path through the nested
    // files.
    if (!nested) {
        return Fail(templatePointer, "template \"" + templatePath.get<std::string>() +
                                         "\" does not load: " + Resources::lastError());
    }

    // The template's indexes count from 0, so they shift by the place where its copy starts. With
    // 5 nodes already present, a source parent of 1 becomes 6, while the template's root takes the
    // parent given for the instance.
    const int offset = static_cast<int>(nodes_.size());
    for (const PrefabNode& source : nested->nodes()) {
        PrefabNode& copy = nodes_.emplace_back(source);
        copy.parent = source.parent < 0 ? parent : source.parent + offset;
        for (PrefabComponent& component : copy.components) {
            for (PrefabField& field : component.fields) {
                // The compiled setters still hold indexes counted from their own template, and
                // base says where that template's node 0 now sits. Bases add up through nesting: a
                // template placed at 1 inside another that is placed here at 5 ends with base 6.
                field.base += offset;
            }
        }
    }
    // offset is the template's root. Only the keys present in the instance change it; the others
    // keep the template's values.
    if (!ParseProperties(in, pointer, nodes_[static_cast<std::size_t>(offset)])) {
        return false;
    }
    if (const auto it = in.find("overrides"); it != in.end()) {
        if (!ParseOverrides(*it, At(pointer, "overrides"), offset)) {
            return false;
        }
    }
    if (const auto it = in.find("components"); it != in.end()) {
        if (!ParseComponents(*it, At(pointer, "components"), offset)) {
            return false;
        }
    }
    if (const auto it = in.find("children"); it != in.end()) {
        return ParseChildren(*it, At(pointer, "children"), offset, depth);
    }
    return true;
}

// Shared by plain nodes, instances and overrides, so a missing key must leave the node's current
// value alone: a default in the first case, the template's value in the others.
bool TemplateParser::ParseProperties(const json& in, const std::string& pointer, PrefabNode& node) {
    if (const auto it = in.find("name"); it != in.end()) {
        if (!Decode(*it, At(pointer, "name"), node.name)) {
            return false;
        }
    }
    if (const auto it = in.find("tag"); it != in.end()) {
        if (!Decode(*it, At(pointer, "tag"), node.tag)) {
            return false;
        }
        if (node.tag.empty()) {
            return Fail(At(pointer, "tag"), "a tag cannot be empty (\"Untagged\" is the default)");
        }
    }
    if (const auto it = in.find("layer"); it != in.end()) {
        const std::string layerPointer = At(pointer, "layer");
        // A layer may be given by name or by number. An unknown name comes back negative; a number
        // is range checked after decoding.
        if (it->is_string()) {
            node.layer = Layers::NameToLayer(it->get<std::string>());
            if (node.layer < 0) {
                return Fail(layerPointer, "unknown layer name \"" + it->get<std::string>() + "\"");
            }
        } else if (!Decode(*it, layerPointer, node.layer)) {
            return false;
        } else if (!IsValidLayer(node.layer)) {
            return Fail(layerPointer, "layer " + std::to_string(node.layer) + " is outside 0.." +
                                          std::to_string(kLayerCount - 1));
        }
    }
    if (const auto it = in.find("active"); it != in.end()) {
        if (!Decode(*it, At(pointer, "active"), node.active)) {
            return false;
        }
    }
    if (const auto it = in.find("transform"); it != in.end()) {
        return ParseTransform(*it, At(pointer, "transform"), node);
    }
    return true;
}

bool TemplateParser::ParseTransform(const json& in, const std::string& pointer, PrefabNode& node) {
    if (!in.is_object()) {
        return Fail(pointer, "expected an object with position, rotation and scale");
    }
    if (!CheckKeys(in, pointer, {"position", "rotation", "scale"})) {
        return false;
    }
    if (const auto it = in.find("position"); it != in.end()) {
        if (!Decode(*it, At(pointer, "position"), node.position)) {
            return false;
        }
    }
    if (const auto it = in.find("rotation"); it != in.end()) {
        if (!Decode(*it, At(pointer, "rotation"), node.rotation)) {
            return false;
        }
    }
    if (const auto it = in.find("scale"); it != in.end()) {
        // A single number scales all axes alike, so 2 gives (2, 2, 2); otherwise the value is
        // decoded as a vector.
        if (float uniform = 0.f; it->is_number()) {
            if (!Decode(*it, At(pointer, "scale"), uniform)) {
                return false;
            }
            node.scale = glm::vec3(uniform);
        } else if (!Decode(*it, At(pointer, "scale"), node.scale)) {
            return false;
        }
    }
    return true;
}

// Records each component's type and enabled flag and leaves its fields for CompileFields. An
// object may list the same type more than once, and entries are appended after those copied from a
// template.
bool TemplateParser::ParseComponents(const json& in, const std::string& pointer, int node) {
    if (!in.is_array()) {
        return Fail(pointer, "expected an array of components");
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        const json& entry = in[i];
        const std::string entryPointer = At(pointer, i);
        if (!entry.is_object()) {
            return Fail(entryPointer, "expected a component object with a \"type\"");
        }
        const auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string()) {
            return Fail(At(entryPointer, "type"), "expected the component's type name");
        }
        const ComponentType* type = registry_.Find(typeName->get<std::string>());
        if (!type) {
            return Fail(At(entryPointer, "type"),
                        "unknown component type \"" + typeName->get<std::string>() + "\"");
        }
        // NodeHasComponent later dereferences what Create() returns for the types stored here, so
        // an abstract type must not get past this point.
        if (!type->creatable()) {
            return Fail(At(entryPointer, "type"),
                        "component type \"" + type->name() + "\" is abstract");
        }
        PrefabComponent component{type, true, {}};
        if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!Decode(*enabled, At(entryPointer, "enabled"), component.enabled)) {
                return false;
            }
        }
        auto& components = nodes_[static_cast<std::size_t>(node)].components;
        components.push_back(std::move(component));
        // The whole entry is queued as the field object, hence true: its "type" and "enabled" keys
        // must not be taken for unknown fields.
        pending_.push_back({node, components.size() - 1, &entry, entryPointer, true});
    }
    return true;
}

// An unnamed child is called "GameObject". Siblings may share a name, in which case Resolve finds
// the one parsed first.
bool TemplateParser::ParseChildren(const json& in, const std::string& pointer, int node,
                                   int depth) {
    if (!in.is_array()) {
        return Fail(pointer, "expected an array of objects");
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!ParseNode(in[i], At(pointer, i), node, depth + 1, "GameObject")) {
            return false;
        }
    }
    return true;
}

bool TemplateParser::ParseOverrides(const json& in, const std::string& pointer, int instance) {
    if (!in.is_object()) {
        return Fail(pointer, "expected an object of object paths");
    }
    // Every path names an object as the template has it, before any rename below.
    std::vector<std::pair<int, const json*>> targets;
    // Resolving all paths first keeps renames from redirecting later ones. If "A" is renamed to
    // "B" while "B" has overrides too, a lookup made after the rename could find the former A. The
    // path "." stands for the instance's root.
    for (const auto& [path, entry] : in.items()) {
        const int target = Resolve(path, instance);
        if (target < 0) {
            return Fail(At(pointer, path), "the template has no object at \"" + path + "\"");
        }
        targets.emplace_back(target, &entry);
    }
    // The second walk visits the same unchanged object in the same order, so i pairs each entry
    // with the target found for it above.
    std::size_t i = 0;
    for (const auto& [path, entry] : in.items()) {
        if (!ParseOverride(entry, At(pointer, path), targets[i++].first)) {
            return false;
        }
    }
    return true;
}

// Here "components" is an object keyed by type name, not an array, because it changes components
// the target already has and adds none.
bool TemplateParser::ParseOverride(const json& in, const std::string& pointer, int target) {
    if (!in.is_object()) {
        return Fail(pointer, "expected an object of overrides");
    }
    if (!CheckKeys(in, pointer, {"name", "tag", "layer", "active", "transform", "components"}) ||
        !ParseProperties(in, pointer, nodes_[static_cast<std::size_t>(target)])) {
        return false;
    }
    const auto components = in.find("components");
    if (components == in.end()) {
        return true;
    }
    const std::string componentsPointer = At(pointer, "components");
    if (!components->is_object()) {
        return Fail(componentsPointer, "expected an object of component type names");
    }
    const auto& present = nodes_[static_cast<std::size_t>(target)].components;
    for (const auto& [typeName, fields] : components->items()) {
        const std::string fieldsPointer = At(componentsPointer, typeName);
        std::size_t index = 0;
        // Takes the first component of that type; further ones of the same type on the object
        // cannot be reached by an override.
        while (index < present.size() && present[index].type->name() != typeName) {
            ++index;
        }
        if (index == present.size()) {
            return Fail(fieldsPointer, "the object has no \"" + typeName + "\" component");
        }
        if (!fields.is_object()) {
            return Fail(fieldsPointer, "expected an object of field values");
        }
        // The object holds field values alone, hence false: "type" and "enabled" get no exemption
        // and must be real fields of the component to be accepted.
        pending_.push_back({target, index, &fields, fieldsPointer, false});
    }
    return true;
}

// Runs after all nodes exist, so that a reference can point forward as well as back. Setters are
// appended, so those of an override come after the ones copied from the template for the same
// component.
bool TemplateParser::CompileFields() {
    for (const PendingFields& pending : pending_) {
        PrefabComponent& component =
            nodes_[static_cast<std::size_t>(pending.node)].components[pending.component];
        // All keys are checked before any value is compiled. The loop below looks up registered
        // names only, so it would pass over a misspelled one without noticing.
        for (const auto& [key, value] : pending.fields->items()) {
            const bool componentKey = key == "type" || key == "enabled";
            if (!(pending.skipComponentKeys && componentKey) && !component.type->FindField(key)) {
                return Fail(At(pending.pointer, key), "unknown field \"" + key +
                                                          "\" of component \"" +
                                                          component.type->name() + "\"");
            }
        }
        // Registration order, so that a setter can rely on the ones registered before it
        // (a slider's range before its value).
        for (const FieldInfo& field : component.type->fields()) {
            const auto value = pending.fields->find(field.name);
            if (value == pending.fields->end()) {
                continue;
            }
            ParserDecoder decoder(*this, At(pending.pointer, field.name));
            std::shared_ptr<const FieldSetter> setter = field.compile(*value, decoder);
            if (!setter) {
                return Fail(decoder.failedAt(), decoder.reason());
            }
            // Base 0, because references were resolved against this parser's own nodes_. It
            // becomes nonzero when the result is copied into another document by ParseInstance.
            component.fields.push_back({0, std::move(setter)});
        }
    }
    pending_.clear();
    return true;
}

// Walks the path one name at a time, taking the first node with the current parent and a matching
// name. From -1, "Canvas/Panel" finds a root named Canvas, then its child Panel. From a template's
// root, the path begins with a child's name, and "." is the root itself; from -1, "." returns -1
// and so counts as not found.
int TemplateParser::Resolve(std::string_view path, int from) const {
    if (path == ".") {
        return from;
    }
    int current = from;
    std::size_t start = 0;
    // Using <= lets an empty path or a trailing slash produce one empty segment, which is rejected
    // below. An object with an empty name, or with a slash in its name, therefore cannot be
    // reached by path.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        int found = -1;
        for (std::size_t i = 0; i < nodes_.size() && found < 0; ++i) {
            if (nodes_[i].parent == current && nodes_[i].name == segment) {
                found = static_cast<int>(i);
            }
        }
        if (found < 0 || segment.empty()) {
            return -1;
        }
        current = found;
        start = end + 1;
    }
    return current;
}

// The test needs an instance rather than a type, so each component type on the node is created for
// it until one passes. node must be a valid index; the -1 of a failed Resolve would be out of
// range.
bool TemplateParser::NodeHasComponent(int node, FieldDecoder::ComponentTest test) const {
    for (const PrefabComponent& component : nodes_[static_cast<std::size_t>(node)].components) {
        if (test(*component.type->Create())) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The caller gets either a complete tree or an empty vector with error set, never a partial one.
// References start at node 0, the single root.
bool ParseTemplateNodes(const json& json, std::string_view rootName,
                        const ComponentRegistry& registry, std::vector<PrefabNode>& nodes,
                        std::string& error) {
    nodes.clear();
    TemplateParser parser(registry, nodes, 0);
    if (!parser.ParseNode(json, "", -1, 0, rootName) || !parser.CompileFields()) {
        error = parser.error();
        nodes.clear();
        return false;
    }
    return true;
}

bool ParseSceneNodes(const json& json, const ComponentRegistry& registry,
                     std::vector<PrefabNode>& nodes, std::string& error) {
    nodes.clear();
    // Roots have parent -1, so resolving from -1 makes the first path segment a root's name.
    TemplateParser parser(registry, nodes, -1);
    // The reason must already carry its JSON pointer. Clearing here means no failure leaves half a
    // scene behind.
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        nodes.clear();
        return false;
    };
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        return fail("/: expected { \"objects\": [ ... ] }");
    }
    // "objects" is known to be present, so any other size means there are extra keys; the loop
    // finds the first to name it.
    if (json.size() != 1) {
        for (const auto& [key, value] : json.items()) {
            if (key != "objects") {
                return fail(At("", key) + ": unknown key \"" + key + "\"");
            }
        }
    }
    const auto& objects = json["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!parser.ParseNode(objects[i], At("/objects", i), -1, 0, "GameObject")) {
            return fail(parser.error());
        }
    }
    // Called once after the last root, so that objects can refer to roots listed after them.
    if (!parser.CompileFields()) {
        return fail(parser.error());
    }
    return true;
}

}  // namespace engine
