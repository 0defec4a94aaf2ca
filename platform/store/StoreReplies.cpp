/*
 * Turns the store server's reply bodies into typed results and game data into request bodies. Each
 * reader passes a small function to Reading, which parses the body, runs the function and converts
 * what it throws into a failed StoreReply. The field helpers can therefore throw at the first
 * mismatch, and the readers contain no error paths of their own. Callers are expected to test a
 * response with Succeeded before reading its body, and to use DescribeFailure otherwise.
 */
#include "platform/store/StoreReplies.h"

#include <nlohmann/json.hpp>

namespace platform::store_json {
namespace {

using nlohmann::json;

// Thrown inside this file only, for a reply that does not have the expected shape.
struct BadReply {
    // Becomes the error text of the StoreReply, so it is worded to stand alone.
    std::string what;
};

json Parse(std::string_view body) {
    // The false argument makes the parser return a discarded value on bad syntax instead of
    // throwing, so the caller gets the short text below.
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        throw BadReply{"the reply is not valid JSON"};
    }
    if (!value.is_object()) {
        throw BadReply{"the reply is not a JSON object"};
    }
    return value;
}

// Looks up a text field. JSON null counts as missing: a required field then throws, an optional
// one gives an empty string. A value of another type throws even when the field is optional.
std::string Text(const json& object, const char* key, bool required = true) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        if (required) {
            throw BadReply{std::string("the field \"") + key + "\" is missing"};
        }
        return {};
    }
    if (!found->is_string()) {
        throw BadReply{std::string("the field \"") + key + "\" is not a text"};
    }
    const std::string& text = found->get_ref<const std::string&>();
    // The limit counts bytes, not characters: 4096 bytes pass, 4097 are refused.
    if (text.size() > kMaxTextBytes) {
        throw BadReply{std::string("the field \"") + key + "\" is too long"};
    }
    return text;
}

std::int64_t Integer(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw BadReply{std::string("the field \"") + key + "\" is missing"};
    }
    // The test goes by how the number is written: 3 passes, while 3.0 is parsed as floating point
    // and refused. A null is refused here too, as not a whole number.
    if (!found->is_number_integer()) {
        throw BadReply{std::string("the field \"") + key + "\" is not a whole number"};
    }
    return found->get<std::int64_t>();
}

// Returns a reference into `reply`, so the parsed document must outlive its use. Every entry is
// known to be an object afterwards, which lets the readers go straight to its fields.
const json& Results(const json& reply) {
    const auto found = reply.find("results");
    if (found == reply.end() || !found->is_array()) {
        throw BadReply{"the field \"results\" is missing or not a list"};
    }
    if (found->size() > kMaxListEntries) {
        throw BadReply{"the list has " + std::to_string(found->size()) + " entries, more than " +
                       std::to_string(kMaxListEntries)};
    }
    for (const json& entry : *found) {
        if (!entry.is_object()) {
            throw BadReply{"an entry of the list is not an object"};
        }
    }
    return *found;
}

// Shared by the list and the single-save reply, so both demand the same fields; a save without a
// name or summary is accepted with empty texts.
GameSave SaveOf(const json& object) {
    GameSave save;
    save.objectId = Text(object, "objectId");
    save.name = Text(object, "name", false);
    save.summary = Text(object, "summary", false);
    save.modifiedAt = Integer(object, "modifiedAt");
    save.playedTime = Integer(object, "playedTime");
    save.url = Text(object, "url");
    return save;
}

template <class T, class Read>
StoreReply<T> Reading(std::string_view body, Read read) {
    try {
        // The parsed document is a temporary that lives until this full expression ends, so `read`
        // may hold references into it but must return copies.
        return StoreReply<T>::Ok(read(Parse(body)));
    } catch (const BadReply& bad) {
        return StoreReply<T>::Fail(bad.what);
    } catch (const json::exception& e) {
        return StoreReply<T>::Fail(std::string("the reply cannot be read: ") + e.what());
    }
}

// Control characters and overlong texts from a peer are not copied into the log.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 200;
    std::string shown;
    for (const char c : text.substr(0, kMaxShown)) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative, compare
        // below the space and turn every non-ASCII letter into question marks.
        shown += (static_cast<unsigned char>(c) < ' ' || c == 0x7f) ? '?' : c;
    }
    return shown;
}

}  // namespace

bool Succeeded(const HttpResponse& response) {
    // The status alone is not enough, because a reply whose body was cut off is reported through
    // the error text.
    return response.error.empty() && response.status >= 200 && response.status < 300;
}

std::string DescribeFailure(const HttpResponse& response) {
    if (!response.error.empty()) {
        return response.error;
    }
    std::string description = "the store answered HTTP " + std::to_string(response.status);
    // A prefix test, so "application/json; charset=utf-8" matches too. With status 403 and the
    // body {"error":"no access"} the result is "the store answered HTTP 403: no access"; a body
    // that does not parse leaves just the status.
    if (response.contentType.starts_with("application/json")) {
        const json reply = json::parse(response.body, nullptr, false);
        if (reply.is_object() && reply.contains("error") && reply["error"].is_string()) {
            description += ": " + Printable(reply["error"].get_ref<const std::string&>());
        }
    }
    return description;
}

StoreReply<LoginReply> ReadLogin(std::string_view body) {
    return Reading<LoginReply>(body, [](const json& reply) {
        LoginReply login;
        login.user.objectId = Text(reply, "objectId");
        login.user.name = Text(reply, "name", false);
        login.sessionToken = Text(reply, "sessionToken");
        // Text accepts a field that is present but empty, so emptiness needs its own check here.
        if (login.sessionToken.empty() || login.user.objectId.empty()) {
            throw BadReply{"the login reply has an empty session or user id"};
        }
        return login;
    });
}

StoreReply<StoreProfile> ReadProfile(std::string_view body) {
    return Reading<StoreProfile>(body, [](const json& reply) {
        StoreProfile profile;
        profile.name = Text(reply, "name");
        profile.avatar = Text(reply, "avatar", false);
        profile.openid = Text(reply, "openid");
        profile.unionid = Text(reply, "unionid", false);
        return profile;
    });
}

StoreReply<std::vector<GameSave>> ReadGameSaves(std::string_view body) {
    return Reading<std::vector<GameSave>>(body, [](const json& reply) {
        std::vector<GameSave> saves;
        // One bad entry throws out of the loop, so the whole list fails and no partial list is
        // returned.
        for (const json& entry : Results(reply)) {
            saves.push_back(SaveOf(entry));
        }
        return saves;
    });
}

StoreReply<GameSave> ReadGameSave(std::string_view body) {
    return Reading<GameSave>(body, [](const json& reply) { return SaveOf(reply); });
}

StoreReply<std::vector<StorageObject>> ReadObjects(std::string_view body) {
    return Reading<std::vector<StorageObject>>(body, [](const json& reply) {
        std::vector<StorageObject> objects;
        for (const json& entry : Results(reply)) {
            objects.push_back({Text(entry, "objectId"), Text(entry, "itemId")});
        }
        return objects;
    });
}

StoreReply<int> ReadComplianceCode(std::string_view body) {
    return Reading<int>(body, [](const json& reply) {
        const std::int64_t code = Integer(reply, "code");
        // Checked while still 64 bits wide, so a huge value cannot be narrowed into one that looks
        // valid.
        if (code < 0 || code > 99999) {
            throw BadReply{"the result code " + std::to_string(code) + " is out of range"};
        }
        return static_cast<int>(code);
    });
}

std::string WriteLogin(const std::string& account, const std::string& password) {
    // Pairs that each start with a string build a JSON object, and dump escapes quotes and control
    // characters in the values.
    return json{{"account", account}, {"password", password}}.dump();
}

std::optional<std::string> WriteGameSave(const GameSaveUpload& save) {
    try {
        // With its default settings dump throws type_error on text that is not UTF-8, which the
        // handler below turns into an empty result.
        return json{{"name", save.name},
                    {"summary", save.summary},
                    {"modifiedAt", save.modifiedAt},
                    {"playedTime", save.playedTime},
                    {"file", save.file}}
            .dump();
    } catch (const json::type_error&) {
        return std::nullopt;  // not UTF-8
    }
}

std::string WriteComplianceStartup(const ComplianceOptions& options, bool useTapLogin,
                                   const std::string& userIdentifier) {
    // The arguments of dump ask for one line without indentation and leave non-ASCII letters
    // unescaped; `replace` puts U+FFFD in place of invalid UTF-8 instead of throwing.
    return json{{"gameIdentifier", options.gameIdentifier},
                {"useTimeLimit", options.useTimeLimit},
                {"usePaymentLimit", options.usePaymentLimit},
                {"useTapLogin", useTapLogin},
                {"userIdentifier", userIdentifier}}
        .dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace platform::store_json
