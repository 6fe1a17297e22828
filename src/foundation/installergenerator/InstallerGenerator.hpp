// The vocabulary of the installer generator: where a class is installed, with what priority, order,
// lifetime and interface exposure, and the settings that name the installers to generate. Data only:
// the game's composition is written by hand and no class carries these.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/di/Scope.hpp"

namespace Tolvar::InstallerGenerator {

enum class InstallTo { Game = 0, TestGroupA = 1, TestGroupB = 2, TestGroupC = 3, TestGroupD = 4, TestGroupE = 5 };
enum class ExecutionPriority { Urgent = 0, High = 1, Normal = 2, Low = 3, VeryLow = 4 };
enum class InstallLifetime { Transient = 0, Singleton = 1, Scoped = 2 };
enum class InstallInterfaces { AsSelf = 0, AsInterfaces = 1, AsInterfacesAndSelf = 2 };
enum class InstallerType { Regular = 0, Asset = 1, StaticMethod = 2 };

struct InstallAttribute {
    InstallTo Group;
    ExecutionPriority Priority;
    int Order;
    explicit InstallAttribute(InstallTo group, ExecutionPriority priority = ExecutionPriority::Normal, int order = 1000)
        : Group(group), Priority(priority), Order(order) {}
};

// Shared shape of InstallAfterAttribute and InstallBeforeAttribute.
struct InstallOrderAttribute {
    std::vector<InstallTo> Groups;
    std::vector<std::type_index> Types;
    explicit InstallOrderAttribute(InstallTo group) : Groups{group} {}
    InstallOrderAttribute(InstallTo g1, InstallTo g2) : Groups{g1, g2} {}
    InstallOrderAttribute(std::type_index t1, std::type_index t2) : Types{t1, t2} {}
    InstallOrderAttribute(std::type_index t1, std::type_index t2, std::type_index t3) : Types{t1, t2, t3} {}
    InstallOrderAttribute(InstallTo group, std::type_index type) : Groups{group}, Types{type} {}
    InstallOrderAttribute(std::type_index type, InstallTo group) : Groups{group}, Types{type} {}
};
struct InstallAfterAttribute : InstallOrderAttribute {
    using InstallOrderAttribute::InstallOrderAttribute;
};
struct InstallBeforeAttribute : InstallOrderAttribute {
    using InstallOrderAttribute::InstallOrderAttribute;
};

struct InstallParameters {
    InstallLifetime Lifetime;
    InstallInterfaces Interfaces;
    explicit InstallParameters(InstallInterfaces interfaces)
        : Lifetime(InstallLifetime::Singleton), Interfaces(interfaces) {}
    explicit InstallParameters(InstallLifetime lifetime)
        : Lifetime(lifetime), Interfaces(InstallInterfaces::AsInterfaces) {}
    InstallParameters(InstallInterfaces interfaces, InstallLifetime lifetime)
        : Lifetime(lifetime), Interfaces(interfaces) {}
};

// Marks a class the generator skips.
struct IgnoreAttribute {};

struct InstallerDefenition {
    std::string Name;
    // A folder under the application data directory, ending in a separator.
    std::string Folder;
    InstallerType Type = InstallerType::Regular;
    std::vector<InstallTo> Groups;

    std::string ClassName() const { return Name + "Installer"; }
    // The application data directory, "/", Folder, ClassName and the source extension, joined as is.
    std::string Filename() const;
    static constexpr const char* SourceExtension = ".cpp";
};

struct InstallerGroup {
    InstallTo Id = InstallTo::Game;
    std::vector<InstallTo> Before;
    std::vector<InstallTo> After;
};

using InstallerDefenitionList = std::vector<InstallerDefenition>;
using InstallerGroupList = std::vector<InstallerGroup>;

class InstallerGeneratorSettings {
public:
    InstallerGeneratorSettings(std::vector<InstallerDefenition> defenitions, std::vector<InstallerGroup> groups)
        : _defenitions(std::move(defenitions)), _groups(std::move(groups)) {}
    // Registers copies of the definitions, then of the groups, as list instances.
    void Install(Platform::Di::ContainerBuilder& builder) const;

private:
    std::vector<InstallerDefenition> _defenitions;
    std::vector<InstallerGroup> _groups;
};

}  // namespace Tolvar::InstallerGenerator
