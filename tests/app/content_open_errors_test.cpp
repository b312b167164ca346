// Out of file descriptors, a content file that is there is not "not found": every loader says it
// could not open it and why.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/device/picture.h"
#include "platform/physics/physic_material.h"
#include "platform/ui/font.h"
#include "platform/ui/texture.h"
#include "tests/support/fault_fs.h"

namespace oto {
namespace {

// Drives four asset loaders through one table, each row reducing a loadAsset call to the error
// text it leaves behind. The loop confirms that the file exists, runs the load while a descriptor
// limit is in force, and judges the text once that limit's scope has closed.
TEST(ContentOpenErrors, OutOfDescriptorsAFileThatIsThereIsNotCalledMissing) {
    const std::string assets = OTOPARK_ASSETS_DIR;
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the path as an
        // argument.
        std::string (*load)(const std::string& path);
        const char* file;
    };
    const Case cases[] = {
        {"texture",
         [](const std::string& p) {
             std::string e;
             (void)Texture::loadAsset(p, e);
             return e;
         },
         "textures/ui/star_off.png"},
        {"picture",
         [](const std::string& p) {
             std::string e;
             (void)Picture::loadAsset(p, e);
             return e;
         },
         "textures/ui/star_off.png"},
        {"font",
         [](const std::string& p) {
             std::string e;
             (void)Font::loadAsset(p, e);
             return e;
         },
         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"sound",
         [](const std::string& p) {
             std::string e;
             (void)AudioClip::loadAsset(p, e);
             return e;
         },
         "sounds/horn.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leading slash marks a system path used as it stands; "sounds/horn.wav" becomes assets
        // + "/sounds/horn.wav".
        const std::string path = c.file[0] == '/' ? std::string(c.file) : assets + "/" + c.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::string error;
        {
            // The guard lives for this block alone; the error is declared outside to outlive it.
            test::DescriptorLimit none(0);
            error = c.load(path);
        }
        EXPECT_EQ(error.find("not found"), std::string::npos) << error;
        // The system's text for EMFILE. An empty error would pass the check above but fails here.
        EXPECT_NE(error.find("Too many open files"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace oto
