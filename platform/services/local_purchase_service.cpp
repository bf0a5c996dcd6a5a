#include "platform/services/local_purchase_service.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace th {

namespace {
PurchaseService* installed = nullptr;

// The whole text must be one int: "12" is accepted, while "12x", an empty text and a number out of
// range are not. `out` may already be written when this returns false.
bool whole(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

std::string_view purchase_answer_name(PurchaseAnswer answer) {
    switch (answer) {
    case PurchaseAnswer::approved:
        return "approved";
    case PurchaseAnswer::declined:
        return "declined";
    case PurchaseAnswer::failed:
        return "failed";
    }
    return "failed";
}

PurchaseService& PurchaseService::current() {
    return installed ? *installed : LocalPurchaseService::instance();
}

void PurchaseService::install(PurchaseService* service) {
    installed = service;
}

LocalPurchaseService& LocalPurchaseService::instance() {
    static LocalPurchaseService service;
    return service;
}

std::optional<LocalPurchaseService::Mode> LocalPurchaseService::mode_named(std::string_view name) {
    if (name == "ask") return Mode::ask;
    if (name == "approve") return Mode::approve;
    if (name == "decline") return Mode::decline;
    if (name == "fail") return Mode::fail;
    return std::nullopt;
}

void LocalPurchaseService::set_mode(Mode mode) {
    mode_ = mode;
    if (waiting_ && mode_ != Mode::ask) {
        const PurchaseRequest r = *waiting_;
        waiting_.reset();
        settle(r, mode_ == Mode::approve   ? PurchaseAnswer::approved
                  : mode_ == Mode::decline ? PurchaseAnswer::declined
                                           : PurchaseAnswer::failed);
    }
}

// The ledger is one line per purchase: "id<TAB>quantity<TAB>product".
void LocalPurchaseService::load_ledger() {
    const PrefStore* store = &Prefs::store();
    if (loaded_from_ == store) return;
    loaded_from_ = store;
    waiting_.reset();
    answers_.clear();
    unfinished_.clear();
    held_.clear();
    std::istringstream in(Prefs::get_string(ledger_key));
    int damaged = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find('\t');
        const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        PurchaseRequest r;
        if (b == std::string::npos || !whole(std::string_view(line).substr(0, a), r.id) ||
            !whole(std::string_view(line).substr(a + 1, b - a - 1), r.quantity)) {
            ++damaged;
            continue;
        }
        r.product = line.substr(b + 1);
        unfinished_.push_back(r);
        // Handed out again: the game grants what it has not granted yet.
        answers_.push_back({r, PurchaseAnswer::approved});
    }
    if (damaged > 0)
        log_error("purchases: {} unreadable entries of the purchase ledger are skipped", damaged);
}

void LocalPurchaseService::save_ledger() {
    std::string text;
    for (const PurchaseRequest& r : unfinished_)
        text += std::to_string(r.id) + "\t" + std::to_string(r.quantity) + "\t" + r.product + "\n";
    // With nothing unfinished the key is removed instead of being kept with an empty text.
    if (text.empty())
        Prefs::remove(ledger_key);
    else
        Prefs::set_string(ledger_key, text);
}

void LocalPurchaseService::settle(const PurchaseRequest& request, PurchaseAnswer answer) {
    // The ledger is saved before the answer is queued, so an approval that is never taken is found
    // again by the next load. Declined and failed purchases leave no trace in it.
    if (answer == PurchaseAnswer::approved) {
        unfinished_.push_back(request);
        save_ledger();
    }
    log_info("purchases: request {} for {} x{} {}", request.id, request.product, request.quantity,
             purchase_answer_name(answer));
    answers_.push_back({request, answer});
}

void LocalPurchaseService::open_session() {
    // Forgetting the store forces a fresh read even when it is the same one. That drops a waiting
    // question and untaken answers, and queues every unfinished approval again.
    loaded_from_ = nullptr;
    load_ledger();
}

void LocalPurchaseService::request(const PurchaseRequest& request) {
    load_ledger();
    if (waiting_) {
        // One question at a time, as a store's own sheet: the later one is turned down.
        log_info("purchases: request {} comes while request {} waits; it fails", request.id,
                 waiting_->id);
        answers_.push_back({request, PurchaseAnswer::failed});
        return;
    }
    switch (mode_) {
    case Mode::ask:
        waiting_ = request;
        break;
    case Mode::approve:
        settle(request, PurchaseAnswer::approved);
        break;
    case Mode::decline:
        settle(request, PurchaseAnswer::declined);
        break;
    case Mode::fail:
        settle(request, PurchaseAnswer::failed);
        break;
    }
}

std::vector<PurchaseResult> LocalPurchaseService::take_answers() {
    load_ledger();
    // A held purchase tries to get its grant onto the disk at once rather than at the next retry.
    if (!held_.empty() && Prefs::store().save_unsaved()) {
        const std::vector<int> held = std::move(held_);
        held_.clear();
        for (const int id : held)
            finish(id);
    }
    std::vector<PurchaseResult> out(answers_.begin(), answers_.end());
    answers_.clear();
    return out;
}

void LocalPurchaseService::finish(int id) {
    load_ledger();
    // A grant the disk refused is not a grant yet: the purchase stays in the ledger (and is handed
    // out again by a later run) until the saved state holds it.
    if (Prefs::store().unsaved() > 0) {
        if (std::find(held_.begin(), held_.end(), id) == held_.end()) {
            log_info("purchases: request {} is not finished while its grant is not saved", id);
            held_.push_back(id);
        }
        return;
    }
    const auto before = unfinished_.size();
    std::erase_if(unfinished_, [id](const PurchaseRequest& r) { return r.id == id; });
    if (unfinished_.size() != before) save_ledger();
}

void LocalPurchaseService::answer(PurchaseAnswer answer) {
    load_ledger();
    if (!waiting_) return;
    const PurchaseRequest r = *waiting_;
    waiting_.reset();
    settle(r, answer);
}

} // namespace th
