#pragma once
// The game's side of the purchase service, on the persistent ad object ("ads_obj"): it answers
// the coin-pack panel's messages ("get_callback_gameobject", "buy_cash_pack_1" to
// "buy_cash_pack_5", "buy_remove_ads", "get_values_of_coins"), hands each purchase to the
// service with a request number of its own, shows the service's question in the confirm dialog,
// and grants what an approved purchase bought: the pack's coins into "total_coins", or
// "RemoveAds" = 1.
//
// A request never grants twice: while one waits for its answer further taps are turned away,
// and the grant is saved in one transaction together with the request's number
// ("purchase_last_granted"), so an answer handed out again (after a kill between the answer and
// the grant, or between the grant and telling the service) is recognised and not paid again.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/input/frame_start_hook.h"

#include <string>

namespace th {

class TextLabel;
struct PurchaseResult;

class PurchaseStore : public Behaviour {
    TH_BEHAVIOUR(PurchaseStore)
  public:
    /// The saved number of the last request handed to the service.
    static constexpr const char* request_key = "purchase_request_id";
    /// The saved number of the last request whose purchase was granted.
    static constexpr const char* granted_key = "purchase_last_granted";

    /// The panel that asked last (a coin-pack panel); its labels are refreshed after a grant.
    ObjectHandle callback;
    /// The confirm dialog, shown while the service waits for the player.
    ObjectHandle confirm_dialog;
    /// The dialog's question.
    Handle<TextLabel> question;

    void get_callback_gameobject(SceneObject* panel);
    void buy_cash_pack_1();
    void buy_cash_pack_2();
    void buy_cash_pack_3();
    void buy_cash_pack_4();
    void buy_cash_pack_5();
    void buy_remove_ads();
    /// Fills the remembered panel's pack labels (coins and shown prices).
    void get_values_of_coins();
    /// The dialog's buy button: the player confirms the waiting purchase.
    void confirm_purchase();
    /// The dialog's cancel button: the player declines it.
    void cancel_purchase();

    /// The request waiting for its answer (0 when none).
    int pending() const { return pending_; }

  protected:
    void on_created() override;
    void on_destroyed() override;

  private:
    void buy_pack(int pack);
    /// Hands `product` to the service; `words` is the question the dialog shows (translated).
    void ask(const std::string& product, int quantity, const std::string& words);
    void take_answers();
    void grant(const PurchaseResult& result);

    FrameStartHook hook_;
    int pending_ = 0;
    std::string pending_what_;
};

} // namespace th
