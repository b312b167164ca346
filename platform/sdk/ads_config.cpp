/*
 * Turns the JSON text of the ad configuration into an AdsConfig and passes the running engine's
 * configuration to and from adsSystem(), which this code goes through instead of keeping state of
 * its own. Parsing is strict and stops at the first problem: the helpers throw a FieldProblem, and
 * parseAdsConfig turns it into an unusable result with one readable message. Each object is
 * checked for its kind, then for unknown keys, and only then are its fields read.
 */
#include "platform/sdk/ads_config.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/sdk/ads_system.h"

namespace oto::ads {

namespace {

using Json = nlohmann::json;

// A problem in the file: the JSON path of the field and what is wrong with it.
struct FieldProblem : std::runtime_error {
    // `what` is the tail of a sentence starting with a verb ("is missing"), because parseAdsConfig
    // puts the field name in front of it. An empty field stands for the file as a whole.
    FieldProblem(std::string f, const std::string& what) : std::runtime_error(what), field(std::move(f)) {}
    std::string field;
};

// `path` is the prefix of the enclosing object with its dot ("reward."), or empty at the top
// level. The result refers into `object`, so it must not outlive the parsed document.
const Json& member(const Json& object, const std::string& key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end())
        throw FieldProblem(path + key, "is missing");
    return *it;
}

std::string readId(const Json& root, const std::string& key) {
    const Json& v = member(root, key, "");
    if (!v.is_string() || v.get<std::string>().empty())
        throw FieldProblem(key, "must be a non-empty ad-unit id string, like \"ca-app-pub-…/…\"");
    const std::string id = v.get<std::string>();
    // The cast keeps UTF-8 bytes above 127 from counting as negative where char is signed, which
    // would refuse them as control characters.
    for (char c : id)
        if (static_cast<unsigned char>(c) <= ' ')
            throw FieldProblem(key, "must not contain spaces or control characters");
    return id;
}

double readNumber(const Json& object, const std::string& key, const std::string& path, double lo, double hi,
                  const char* unit) {
    const Json& v = member(object, key, path);
    if (!v.is_number())
        throw FieldProblem(path + key, std::string("must be a number of ") + unit);
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        throw FieldProblem(path + key, std::string("must be from ") + Json(lo).dump() + " to " +
                                           Json(hi).dump() + " " + unit + " (it is " + v.dump() + ")");
    return d;
}

void rejectUnknown(const Json& object, const std::set<std::string>& known, const std::string& path) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.count(it.key()))
            throw FieldProblem(path + it.key(), "is not a field of the ad configuration");
}

AdsConfig parseOrThrow(const std::string& text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw FieldProblem("", std::string("is not valid JSON: ") + e.what());
    }
    if (!root.is_object())
        throw FieldProblem("", "must hold one JSON object");
    // Runs before the required fields are read, so a misspelt "filRate" is reported under that
    // spelling and not as a missing "fillRate". A new field has to be added to this list as well
    // as read below.
    rejectUnknown(root,
                  {"topBannerId", "interstitialId", "rewardedId", "mediumRectangleId", "loadDelaySeconds",
                   "fillRate", "rewardedSeconds", "interstitialIntervalSeconds", "reward", "adapters"},
                  "");

    AdsConfig c;
    c.topBannerId = readId(root, "topBannerId");
    c.interstitialId = readId(root, "interstitialId");
    c.rewardedId = readId(root, "rewardedId");
    c.mediumRectangleId = readId(root, "mediumRectangleId");
    c.loadDelaySeconds = readNumber(root, "loadDelaySeconds", "", 0, 60, "seconds");
    c.fillRate = readNumber(root, "fillRate", "", 0, 1, "(share of requests)");
    c.rewardedSeconds = readNumber(root, "rewardedSeconds", "", 0, 600, "seconds");
    // Left out, the field keeps the default from AdsConfig; present, even as null, it must pass
    // the same number check as the others.
    if (root.contains("interstitialIntervalSeconds"))
        c.interstitialIntervalSeconds =
            readNumber(root, "interstitialIntervalSeconds", "", 0, 3600, "seconds");

    const Json& reward = member(root, "reward", "");
    if (!reward.is_object())
        throw FieldProblem("reward", "must be an object {\"type\": text, \"amount\": number}");
    rejectUnknown(reward, {"type", "amount"}, "reward.");
    const Json& type = member(reward, "type", "reward.");
    if (!type.is_string())
        throw FieldProblem("reward.type", "must be a string");
    c.rewardType = type.get<std::string>();
    c.rewardAmount = readNumber(reward, "amount", "reward.", 0, 1e9, "(reward units)");

    const Json& adapters = member(root, "adapters", "");
    if (!adapters.is_array())
        throw FieldProblem("adapters", "must be a list of {\"name\": text, \"ready\": true/false}");
    // An empty list is accepted, and repeated names are kept as separate entries in file order.
    for (size_t i = 0; i < adapters.size(); ++i) {
        const std::string path = "adapters[" + std::to_string(i) + "].";
        const Json& a = adapters[i];
        // The problem is the element itself, so the trailing dot goes: "adapters[1]." is reported
        // as "adapters[1]".
        if (!a.is_object())
            throw FieldProblem(path.substr(0, path.size() - 1),
                               "must be an object {\"name\": …, \"ready\": …}");
        rejectUnknown(a, {"name", "ready"}, path);
        const Json& name = member(a, "name", path);
        if (!name.is_string() || name.get<std::string>().empty())
            throw FieldProblem(path + "name", "must be a non-empty string");
        const Json& ready = member(a, "ready", path);
        if (!ready.is_boolean())
            throw FieldProblem(path + "ready", "must be true or false");
        c.adapters.push_back({name.get<std::string>(), ready.get<bool>()});
    }
    return c;
}

}  // namespace

AdsConfig parseAdsConfig(const std::string& text, const std::string& fileName) {
    try {
        return parseOrThrow(text);
    } catch (const FieldProblem& p) {
        // Starts from a fresh AdsConfig, so nothing read before the problem reaches the caller.
        AdsConfig broken;
        broken.usable = false;
        // For example: config/ads.json: "adapters[1].ready" must be true or false.
        broken.problem =
            fileName + ": " + (p.field.empty() ? "the file" : "\"" + p.field + "\"") + " " + p.what();
        return broken;
    }
}

const AdsConfig& config() {
    return adsSystem().config();
}

// None of the parser's range or id checks run here; the caller's values are handed on as given.
void setConfig(AdsConfig c) {
    adsSystem().setConfig(std::move(c));
}

}  // namespace oto::ads
