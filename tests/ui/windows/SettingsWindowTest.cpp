// The settings window's rules: what an opening shows, the notification switch against the system's
// permission, the sound and music switches with their reports, and the id copied only once it came.
#include <gtest/gtest.h>

#include "GameWindowsFixture.hpp"
#include "platform/services/OsServices.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/windows/SettingsWindow.hpp"

namespace WindowsTest {
namespace {

using namespace Ui::SettingsWindow;

// Plays the system's permission dialog. A request is counted and its callback kept, so the test
// decides when and how to answer by calling Pending. Answering doesn't change Status, which a test
// sets on its own.
class Permission final : public INotificationPermission {
public:
    AuthorizationStatus PermissionStatus() const override { return Status; }
    void RequestPermissions(std::function<void(AuthorizationStatus)> callback) override {
        ++Requests;
        Pending = std::move(callback);
    }
    AuthorizationStatus Status = AuthorizationStatus::Granted;
    int Requests = 0;
    std::function<void(AuthorizationStatus)> Pending;
};

// The shipped data's fixture gives the sound events their ids.
class SettingsRules : public GameWindows {
protected:
    // The model works on objects the fixture also holds, so tests set up state through them and
    // read the outcome there. The services are moved in, but the shared objects stay reachable.
    SettingsRules() {
        SettingsModel::Services s;
        s.Presenter = values;
        s.Sound = sound;
        s.Languages = languages;
        s.UserId = ids;
        s.Permission = permission;
        s.Analytics = reports;
        model = std::make_unique<SettingsModel>(std::move(s));
    }
    // The clipboard is shared by the whole process. Without the reset, an id copied in one test
    // would still be there when another expects it to be empty.
    ~SettingsRules() override { Platform::Services::Clipboard::Reset(); }

    std::shared_ptr<SettingsPresenter> values = std::make_shared<SettingsPresenter>();
    std::shared_ptr<UserIds> ids = std::make_shared<UserIds>();
    std::shared_ptr<Permission> permission = std::make_shared<Permission>();
    std::unique_ptr<SettingsModel> model;
};

// Stored is the switch's value before the window opens, and Shown is what it must read afterwards.
struct OpenCase {
    AuthorizationStatus Status;
    bool Stored;
    bool Shown;
};

class NotificationsOnOpen : public SettingsRules, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(NotificationsOnOpen, TheSwitchShowsOffUnlessTheSystemGrantsIt) {
    permission->Status = GetParam().Status;
    values->Notifications.SetValue(GetParam().Stored);
    model->OnOpen(Ecs::Entity::Null);
    EXPECT_EQ(values->Notifications.Value(), GetParam().Shown);
}

// Shown is true only when the status is Granted and the switch was stored on. A grant doesn't turn
// on a switch that was off, and a pending request counts as no permission.
INSTANTIATE_TEST_SUITE_P(Permissions, NotificationsOnOpen,
                         ::testing::Values(OpenCase{AuthorizationStatus::Granted, true, true},
                                           OpenCase{AuthorizationStatus::Granted, false, false},
                                           OpenCase{AuthorizationStatus::Denied, true, false},
                                           OpenCase{AuthorizationStatus::RequestPending, true, false}));

TEST_F(SettingsRules, WithoutPermissionAClickAsksForItAndTheAnswerSetsTheSwitch) {
    permission->Status = AuthorizationStatus::Denied;
    model->OnToggleNotifications();
    EXPECT_EQ(permission->Requests, 1);
    EXPECT_FALSE(values->Notifications.Value());
    // The kept callback is called as if the player had just agreed, and that alone turns the
    // switch on, with no second click.
    permission->Pending(AuthorizationStatus::Granted);
    EXPECT_TRUE(values->Notifications.Value());
    // The status has to be raised by hand, or the next click would ask again instead of flipping
    // the switch.
    permission->Status = AuthorizationStatus::Granted;
    model->OnToggleNotifications();
    EXPECT_FALSE(values->Notifications.Value()) << "with permission a click flips the switch";
    EXPECT_EQ(permission->Requests, 1);
}

TEST_F(SettingsRules, SwitchingOffReportsItAndSwitchingOnDoesNot) {
    // Both start switched on, so the first pair of clicks switches off and the second pair
    // switches on. The report list must hold the first pair only, in click order.
    sound->SetMusicEnabled(true);
    sound->SetSoundEnabled(true);
    model->OnOpen(Ecs::Entity::Null);
    model->OnToggleMusic();
    model->OnToggleSound();
    EXPECT_FALSE(sound->MusicEnabled());
    EXPECT_FALSE(sound->SoundEnabled());
    model->OnToggleMusic();
    model->OnToggleSound();
    EXPECT_TRUE(sound->MusicEnabled());
    // The count is 1 although music was also enabled at the top of the test, so only the click
    // started it.
    EXPECT_EQ(speakers.MusicStarts, 1) << "switching music on starts it at once";
    EXPECT_EQ(reports->Lines, (std::vector<std::string>{"DisableMusic", "DisableSound"}));
}

TEST_F(SettingsRules, TheLanguageStepsRoundAndTheIdIsCopiedOnlyOnceItCame) {
    model->OnOpen(Ecs::Entity::Null);
    EXPECT_EQ(values->LanguageLabel.Value(), "English");
    model->OnPreviousLanguage();
    EXPECT_EQ(values->LanguageLabel.Value(), "Russian");
    // No id has come yet, so this click must leave the clipboard empty.
    model->OnCopyId();
    EXPECT_EQ(Platform::Services::Clipboard::GetText(), "");
    ids->Answer("abc-1");
    model->OnCopyId();
    EXPECT_EQ(Platform::Services::Clipboard::GetText(), "abc-1");
}

TEST(ToggleButtonTest, TheKnobRestsAQuarterOfTheTrackFromItsCentre) {
    Platform::Ui::RegisterUiComponents();
    Platform::SceneManager scenes;
    auto& track = Platform::Ui::CreateUiObject("Track", nullptr, scenes);
    // The knob's travel comes from this width: a quarter of 120 is 30, so it rests at -30 when off
    // and at 30 when on. The size is set before the first Refresh needs it.
    track.GetComponent<Platform::Ui::RectTransform>()->SetSizeDelta({120, 40});
    auto& knob = Platform::Ui::CreateUiObject("Knob", &track.GetTransform(), scenes);
    auto& toggle = track.AddComponent<ToggleButtonBehaviour>();
    toggle._container =
        Platform::Weak<Platform::Ui::RectTransform>::From(track.GetComponent<Platform::Ui::RectTransform>());
    toggle._bodyTransform =
        Platform::Weak<Platform::Ui::RectTransform>::From(knob.GetComponent<Platform::Ui::RectTransform>());
    toggle.Refresh(0.0f);
    EXPECT_EQ(knob.GetComponent<Platform::Ui::RectTransform>()->GetAnchoredPosition().x, -30.0f);
    // Without a tween runner the knob jumps.
    toggle.SetState(true);
    EXPECT_EQ(knob.GetComponent<Platform::Ui::RectTransform>()->GetAnchoredPosition().x, 30.0f);
    // The knob is already at the right-hand end, so the nearer end is 1 and the progress stays
    // there. Toggle alone doesn't send it to the opposite side.
    toggle.Toggle();
    EXPECT_EQ(toggle.Progress(), 1.0f) << "toggling animates to the end nearer the knob";
}

}  // namespace
}  // namespace WindowsTest
