/*
 * Joins the path of an installer's source file and hands the generator's settings to the
 * container.
 */
#include "foundation/installergenerator/InstallerGenerator.hpp"

#include "platform/files/DataFolders.hpp"

namespace Tolvar::InstallerGenerator {

std::string InstallerDefenition::Filename() const {
    return Platform::Files::DataFolders::Application().string() + "/" + Folder + ClassName() + SourceExtension;
}

void InstallerGeneratorSettings::Install(Platform::Di::ContainerBuilder& builder) const {
    // The container gets its own copies, so the registered lists do not depend on the lifetime of
    // these settings.
    builder.RegisterInstance<InstallerDefenitionList>(std::make_shared<InstallerDefenitionList>(_defenitions));
    builder.RegisterInstance<InstallerGroupList>(std::make_shared<InstallerGroupList>(_groups));
}

}  // namespace Tolvar::InstallerGenerator
