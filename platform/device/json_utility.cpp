/*
 * Converts between JSON text and a registered record, using the record's TypeInfo to find the
 * codec of a field. Reading parses under a depth limit, requires an object at the top and passes
 * values to their fields with a TextContext that tracks the field path; failures inside a field
 * travel as exceptions and end as a warning and false. Writing goes through writeRecordFields()
 * and turns the result into text.
 */
#include "platform/device/json_utility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace oto {

namespace {

struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A reading context for a free-standing record: no scene, so references have nothing to point at.
class TextContext : public LoadContext {
  public:
    // Joins the open keys with slashes, so a failure at name inside items puts field "items/name"
    // before the message. It throws, so a codec does not continue past it.
    [[noreturn]] void fail(const std::string& message) override {
        std::string where;
        for (const std::string& p : m_path)
            where += (where.empty() ? "" : "/") + p;
        throw ReadFailure(where.empty() ? message : "field \"" + where + "\": " + message);
    }
    void pushPath(const std::string& key) override { m_path.push_back(key); }
    void popPath() override { m_path.pop_back(); }
    void defer(std::function<void()>) override { fail("references to objects cannot come from JSON text"); }
    Resolved resolve(const Json&) override {
        fail("references to objects cannot come from JSON text");
        return {};
    }

  private:
    std::vector<std::string> m_path;
};

class TextSaveContext : public SaveContext {
  public:
    Json refTo(const Object*) override { return nullptr; }
};

}  // namespace

bool JsonUtility::readInto(const TypeInfo& info, void* record, const std::string& text) {
    // Records are flat or hold a few lists of records: anything nested deeper is not one of ours.
    JsonTextLimits limits;
    limits.maxDepth = kMaxDepth;
    std::string why;
    std::optional<Json> parsed = parseJsonText(text, limits, why);
    if (!parsed) {
        Log::warning("JSON for " + info.name + " is not valid JSON (" + why + ")");
        return false;
    }
    Json j = std::move(*parsed);
    if (!j.is_object()) {
        Log::warning("JSON for " + info.name + " must be an object ({\"field\": value, ...})");
        return false;
    }
    TextContext ctx;
    try {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The loop follows the keys of the text, so a field the text leaves out is not touched
            // and keeps the value the record already had. A failure part-way does not undo fields
            // read earlier.
            const FieldInfo* f = info.findField(it.key());
            if (!f)
                continue;  // a field this version of the game does not know
            PathScope scope(ctx, it.key());
            f->read(record, it.value(), ctx);
        }
    } catch (const ReadFailure& e) {
        Log::warning("JSON for " + info.name + ": " + e.what());
        return false;
    } catch (const std::exception& e) {  // a codec that throws on its own
        Log::warning("JSON for " + info.name + ": " + e.what());
        return false;
    }
    return true;
}

std::string JsonUtility::writeFrom(const TypeInfo& info, const void* record, bool pretty) {
    TextSaveContext ctx;
    Json j = writeRecordFields(info, record, ctx);
    // An indent of -1 gives one compact line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default handler would throw.
    return j.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

void JsonUtility::reportUnregistered(const char* typeName) {
    int status = 0;
    // __cxa_demangle() allocates with malloc(), hence std::free as the deleter. It returns null
    // when it cannot decode the name, and the raw typeName is printed instead; "3Foo" would come
    // out as Foo.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                    std::free);
    Log::error(std::string("JSON reader: the record type ") + (readable ? readable.get() : typeName) +
               " is not registered (Registry::get().record<T>(name).field(...))");
}

}  // namespace oto
