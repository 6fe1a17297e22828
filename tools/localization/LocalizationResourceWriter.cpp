// Turns the localization source table into the shipped resources:
//   vv_localization_writer <table.tsv> <output folder>
// writes keys.txt, words.txt and <Language>.txt into the output folder (each replaced atomically).
#include <cstdio>
#include <exception>

#include "foundation/localization/LocalizationTable.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/files/ResourceStore.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <table.tsv> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::path table = argv[1];
        auto parsed =
            Tolvar::Localization::LocalizationTable::ParseTsv(Platform::Files::ReadWholeText(table), table.string());
        Tolvar::Localization::LocalizationIdFactory factory;
        Tolvar::Localization::LocalizationDataManipulator data(Platform::Files::ResourceStore({}), argv[2]);
        parsed.WriteResources(data);
        std::printf("%zu keys, %zu words, %zu languages -> %s\n", parsed.Entries.size(),
                    Tolvar::Localization::LocalizationIds::List().size(), parsed.Languages.size(), argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vv_localization_writer: %s\n", error.what());
        return 1;
    }
}
