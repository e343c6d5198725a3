#include "dialog_player.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fixture_writer.h"
#include "host/headless/headless_host.h"
#include "kernel32/module.h"
#include "resource/program_image.h"
#include "timed_run.h"
#include "user32/winuser_extra.h"

namespace fuzz {

namespace {

// The template's room in a module of the player's own: the last entry of
// its .res image, RT_DIALOG 1.  A template is copied in and the rest of the
// room zeroed; a template that parsed on its own bytes parses the same with
// zeros after it, since the reader never looks past what it announced.
constexpr size_t kRoom = 1 << 16;
constexpr uint16_t kTemplateId = 1;

struct PlayerModule {
    std::vector<uint8_t> image;  // never resized once registered
    size_t room = 0;             // where the template goes
    size_t used = 0;
    HINSTANCE instance = nullptr;
};

fixture::ResName resName(const resource::Name &name) {
    fixture::ResName out;
    if (name.isNumber) {
        out.number = name.number;
    } else {
        for (char c : name.text) out.text.push_back(static_cast<unsigned char>(c));
    }
    return out;
}

// The program's icons come along, so that SS_ICON statics naming them
// (WHEEZLE, ZIBICON, #1, ...) find a picture.
PlayerModule &playerModule() {
    static PlayerModule module = [] {
        PlayerModule m;
        fixture::Writer out;
        fixture::writeEmptyResEntry(out);
        if (auto program = resource::ResImage::parse(resource::programImage())) {
            for (const resource::Entry &entry : program->entries()) {
                if (!entry.type.isNumber) continue;
                if (entry.type.number != resource::kTypeIcon && entry.type.number != resource::kTypeIconGroup) continue;
                fixture::writeResEntry(out, resName(entry.type), resName(entry.name), entry.language,
                                       fixture::ByteVector(entry.data.begin(), entry.data.end()));
            }
        }
        fixture::writeResEntry(out, {resource::kTypeDialog, {}}, {kTemplateId, {}}, 0, fixture::ByteVector(kRoom, 0));
        m.room = out.size() - kRoom;
        m.image = std::move(out.bytes);
        m.instance = winapi::registerModule(m.image);
        return m;
    }();
    return module;
}

BOOL initDialogResult = FALSE;

LRESULT CALLBACK playerProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? initDialogResult : FALSE;
}

host::Point centreOf(const RECT &r) {
    return host::Point{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

class Player {
public:
    Player(headless::HeadlessHost &host, uint8_t variant) : host_(host), variant_(variant) {}

    // Called whenever the dialog manager waits with no input left.
    void idle() {
        if (scripted_) {
            host_.stop();
            return;
        }
        scripted_ = true;
        HWND dialog = FindWindowA(nullptr, nullptr);
        if (dialog) script(dialog);
    }

private:
    void script(HWND dialog) {
        int controls = 0;
        for (HWND c = GetWindow(dialog, GW_CHILD); c && controls < 32; c = GetWindow(c, GW_HWNDNEXT), ++controls) {
            RECT r{};
            if (!GetWindowRect(c, &r)) continue;
            host_.click(centreOf(r));
            host_.click(centreOf(r), 3);
        }
        for (int key : {VK_TAB, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_SPACE,
                        VK_RETURN, VK_ESCAPE, int{'A'}})
            host_.key(static_cast<uint16_t>(key));
        host_.key(VK_TAB, host::ModShift);

        RECT frame{};
        POINT client{0, 0};
        if (GetWindowRect(dialog, &frame) && ClientToScreen(dialog, &client)) {
            host::Point caption{frame.left + (frame.right - frame.left) / 2, (frame.top + client.y) / 2};
            host_.doubleClick(caption);
            host_.press(caption);
            host_.move(host::Point{caption.x + 20, caption.y + 10});
            host_.release(host::Point{caption.x + 20, caption.y + 10});
        }

        host_.key(VK_SPACE, host::ModAlt);
        for (int i = 0; i < variant_ % 8; ++i) host_.key(VK_DOWN);
        host_.key(VK_RETURN);
        host_.key(VK_ESCAPE);  // ends a move loop, if Move was chosen
        host_.key(VK_F4, host::ModAlt);
        host_.surfaceEvent(host::InputEvent::Kind::FocusLost, 0);
    }

    headless::HeadlessHost &host_;
    uint8_t variant_;
    bool scripted_ = false;
};

void clearDesktop() {
    while (HWND top = FindWindowA(nullptr, nullptr)) {
        DestroyWindow(top);
        expect(!IsWindow(top), "DestroyWindow destroys a top-level window");
    }
}

}  // namespace

void playDialog(resource::Bytes dialogTemplate, uint8_t variant) {
    PlayerModule &module = playerModule();
    if (dialogTemplate.size() > kRoom) return;
    uint8_t *room = module.image.data() + module.room;
    std::copy(dialogTemplate.begin(), dialogTemplate.end(), room);
    if (module.used > dialogTemplate.size())
        std::memset(room + dialogTemplate.size(), 0, module.used - dialogTemplate.size());
    module.used = dialogTemplate.size();

    headless::HeadlessHost host;
    host::install(&host);
    Player player(host, variant);
    host.setYield([&player] { player.idle(); });
    initDialogResult = (variant & 0x80) ? TRUE : FALSE;
    try {
        DialogBoxParamA(module.instance, MAKEINTRESOURCE(kTemplateId), nullptr, playerProc, 0);
    } catch (const headless::Stopped &) {
        // The script has run out with the dialog still open.
    }
    clearDesktop();
    host.setYield(nullptr);
    host::install(nullptr);
}

}  // namespace fuzz
