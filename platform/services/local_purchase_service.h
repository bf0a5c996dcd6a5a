#pragma once
// The purchase service of a local machine, standing in for the outside store: it answers each
// purchase from its answer setting: "ask" waits for the player to confirm or cancel (the game
// shows the question in the window), "approve", "decline" and "fail" answer at once, as an
// unattended run needs. Approved purchases not yet finished are kept in the saved state (key
// "purchase_ledger", one durable write) and handed out again after a restart.
#include "platform/services/purchase_service.h"

#include <deque>

namespace th {

class PrefStore;

class LocalPurchaseService : public PurchaseService {
  public:
    enum class Mode { ask, approve, decline, fail };

    /// The saved key of the unfinished approved purchases.
    static constexpr std::string_view ledger_key = "purchase_ledger";

    /// The mode named "ask", "approve", "decline" or "fail"; none for any other text.
    static std::optional<Mode> mode_named(std::string_view name);
    /// How purchases are answered from now on (a waiting one is answered at once when the new
    /// mode answers by itself).
    void set_mode(Mode mode);
    Mode mode() const { return mode_; }

    void open_session() override;
    void request(const PurchaseRequest& request) override;
    std::vector<PurchaseResult> take_answers() override;
    /// Held while the saved state has changes the disk refused, and done once it has none.
    void finish(int id) override;
    std::optional<PurchaseRequest> waiting() const override { return waiting_; }
    void answer(PurchaseAnswer answer) override;

    /// The process's local store.
    static LocalPurchaseService& instance();

  private:
    void load_ledger();
    void save_ledger();
    void settle(const PurchaseRequest& request, PurchaseAnswer answer);

    Mode mode_ = Mode::approve;
    std::optional<PurchaseRequest> waiting_;
    std::deque<PurchaseResult> answers_;
    std::vector<PurchaseRequest> unfinished_;
    // Purchases the game granted while the saved state could not be written: finished once it can.
    std::vector<int> held_;
    // The saved state the ledger was read from; another one (a new run in a test) is read anew.
    const PrefStore* loaded_from_ = nullptr;
};

} // namespace th
