// A warm redraw of the inventory grid's 48 visible cells, as a scroll by a row redraws them (icon,
// rarity marks and whole quantity, through the shared text builder and the kept sprite names), beside the
// plain way: the quantity made a string and the sprite name copied into each cell. Both write the same
// texts and sprites, checked before the timing.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventorySupport.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/windows/InventoryWindow.hpp"

namespace {

using namespace Ecs::Game;

// Sets up 48 item drawers over 96 cells and times two ways of filling them from a run of 48
// consecutive cells. Grid holds all the state: its constructor makes the icons, the items and the
// scene objects, and links each drawer to an image and a label. Draw and DrawPlain write into
// those same images and labels, so Texts reads whatever the last of them left. Each benchmark
// builds its own Grid before the timed loop starts.
constexpr int Visible = 48;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Resource", "Wood", "Block", "Stone", "Leather", "Currency", "Crystal"};
};

// Members are initialized in declaration order before the constructor body runs, so the body can
// use those declared below it. They are destroyed in reverse, gameState last.
struct Grid {
    // The icon table is a game scope's.
    Ecs::Game::GameStateScope gameState;
    Grid() {
        Platform::Ui::RegisterUiComponents();
        const std::vector<ItemId> kinds{ItemId::Create("Resource", "Wood", "Block"),
                                        ItemId::Create("Resource", "Stone", "Block"),
                                        ItemId::Create("Resource", "Leather"), ItemId::Create("Currency", "Crystal")};
        for (const ItemId& id : kinds) {
            auto icon = std::make_shared<Icon>();
            // DrawPlain looks icons up with this same conversion, so each of the four items finds
            // its icon.
            icon->Id = Convert<IconId>(id);
            icon->Image = "Icons/" + id.ToString();
            icons.Icons.push_back(icon);
        }
        // The address is that of a member, so it is good only while this Grid lives.
        Ui::Common::AuthoredIcons::Set("IconsDatabase", &icons);
        // Two pages of cells: a scroll by a row moves the drawers to other items.
        for (int i = 0; i < 2 * Visible; ++i) {
            cells.push_back(cellFactory.Create());
            // Kinds repeat every four cells, and quantities climb by 97 and wrap at 3000: cell 8
            // holds kind 0 with 1 + 776 = 777, cell 31 holds kind 3 with 1 + 3007 % 3000 = 8.
            // Cells eight apart share a kind and differ in quantity.
            cells.back()->Set(instances.Create(kinds[static_cast<std::size_t>(i) % kinds.size()], 1 + (i * 97) % 3000));
        }
        for (int i = 0; i < Visible; ++i) {
            auto& object = Platform::Ui::CreateUiObject("Cell", nullptr, scenes);
            auto& iconObject = Platform::Ui::CreateUiObject("Icon", &object.GetTransform(), scenes);
            auto& quantityObject = Platform::Ui::CreateUiObject("Quantity", &object.GetTransform(), scenes);
            auto& price = object.AddComponent<Ui::Common::PriceDrawerBehaviour>();
            // These links must be set here, since DrawPlain and Texts follow them without a null
            // check.
            price._icon = Platform::Weak<Platform::Ui::Image>::From(&iconObject.AddComponent<Platform::Ui::Image>());
            price._quantity =
                Platform::Weak<Platform::Ui::Label>::From(&quantityObject.AddComponent<Platform::Ui::Label>());
            auto& drawer = object.AddComponent<Ui::InventoryWindow::InventoryItemDrawerBehaviour>();
            drawer._price = Platform::Weak<Ui::Common::PriceDrawerBehaviour>::From(&price);
            drawers.push_back(&drawer);
        }
    }

    // The grid's way.
    void Draw(int first) {
        // first may be at most 48, as first + 47 has to stay inside the 96 cells.
        for (int i = 0; i < Visible; ++i)
            drawers[static_cast<std::size_t>(i)]->Activate(*cells[static_cast<std::size_t>(first + i)]);
    }
    // The plain way.
    void DrawPlain(int first) {
        for (int i = 0; i < Visible; ++i) {
            const auto& cell = *cells[static_cast<std::size_t>(first + i)];
            auto& price = *drawers[static_cast<std::size_t>(i)]->_price;
            const Icon& icon = icons.GetIcon(Convert<IconId>(cell.Item()->ItemId));
            // The temporary string belongs to the cost that this way is timed for.
            price._icon->SetSprite(std::string(icon.Image));
            price._icon->SetEnabled(true);
            price._quantity->SetText(std::to_string(cell.Quantity()));
            price.GetGameObject().SetActive(true);
        }
    }
    std::string Texts() const {
        std::string all;
        for (const auto* drawer : drawers)
            all += drawer->_price->_icon->GetSprite() + ":" + drawer->_price->_quantity->GetText() + ";";
        return all;
    }

    // Order matters from here on: factories is built from words, instances from registry, and
    // cellFactory from cellRegistry and instances, so each stands below what it needs.
    Words words;
    GameIdFactories factories{words};
    IconsDatabase icons;
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cellFactory{cellRegistry, instances};
    std::vector<std::shared_ptr<Tolvar::Hoardwell::ICell>> cells;
    Platform::SceneManager scenes;
    std::vector<Ui::InventoryWindow::InventoryItemDrawerBehaviour*> drawers;
};

void BM_InventoryGridRedraw(benchmark::State& state) {
    Grid grid;
    // Both ways draw cells 8 to 55 into the same labels, so the plain result is copied out before
    // Draw runs.
    grid.DrawPlain(8);
    const std::string plain = grid.Texts();
    grid.Draw(8);
    // Once an error is set, the loop below runs no iteration.
    if (grid.Texts() != plain) state.SkipWithError("the grid and the plain way draw different cells");
    int first = 0;
    for (auto _ : state) {
        grid.Draw(first);
        // Starts go 0, 8, up to 40 and back to 0, so the furthest cell read is 40 + 47 = 87.
        first = (first + 8) % Visible;
    }
}
BENCHMARK(BM_InventoryGridRedraw);

void BM_InventoryGridRedrawPlain(benchmark::State& state) {
    Grid grid;
    int first = 0;
    for (auto _ : state) {
        grid.DrawPlain(first);
        // The same starts as in BM_InventoryGridRedraw, so the two times compare directly; the
        // check for equal texts is made only there.
        first = (first + 8) % Visible;
    }
}
BENCHMARK(BM_InventoryGridRedrawPlain);

}  // namespace
