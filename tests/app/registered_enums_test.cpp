// Every enumeration a registered field holds is written by name in content files, so each one must
// have its names registered: a field added with a new enumeration and no names would otherwise
// fail to load (and dump as a bare number).
#include <gtest/gtest.h>

#include "app/runner.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace oto {
namespace {

TEST(RegisteredEnums, EveryEnumerationFieldHasItsNames) {
    Engine engine(EngineConfig{});
    registerAllTypes();
    std::vector<std::string> missing;
    size_t enumFields = 0;
    for (const TypeInfo* type : Registry::get().allTypes())
        for (const FieldInfo& field : type->fields) {
            if (field.enumType == std::type_index(typeid(void)))
                continue;
            ++enumFields;
            if (!findEnumNames(field.enumType))
                missing.push_back(type->name + "." + field.name + " (" + field.enumType.name() + ")");
        }
    EXPECT_GT(enumFields, 0u) << "the game's components hold enumerations (the car's brake mode)";
    for (const std::string& m : missing)
        ADD_FAILURE() << "no names registered for " << m;
}

}  // namespace
}  // namespace oto
