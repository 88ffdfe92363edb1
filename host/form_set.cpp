/*
 * Owns the forms and decides when a closed one is freed. open_ runs in order of opening, so the
 * newest open form is the active one; a form closed while its methods run waits in closing_ until
 * RunningOn reports the last return.
 */
#include "parts/form_set.h"

#include <algorithm>

#include "form.h"
#include "parts/form_link.h"

namespace daypick::host {

FormSet::~FormSet() {
    closeAll();
}

std::shared_ptr<Form> FormSet::create(FormServices& host, FormLink& link, std::string moduleName) {
    auto f = std::make_shared<Form>(host, link, nextId_++, std::move(moduleName));
    open_.push_back(f);
    return f;
}

Form* FormSet::active() const {
    // Host::closeForm marks a form closed before taking it off the list, so closed ones can still
    // turn up here.
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (!(*it)->isClosed()) return it->get();
    return nullptr;
}

Form* FormSet::byId(std::uint64_t id) const {
    for (auto& f : open_)
        if (f->id() == id && !f->isClosed()) return f.get();
    return nullptr;
}

std::shared_ptr<Form> FormSet::byTitle(std::string_view title) const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if ((*it)->title() == title && !(*it)->isClosed()) return *it;
    return nullptr;
}

void FormSet::closed(Form& f) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](auto& p) { return p.get() == &f; });
    if (it == open_.end()) return;
    if (f.runningMethods() > 0) {
        closing_.push_back(std::move(*it));
        open_.erase(it);
    } else {
        release(open_, f);
    }
}

void FormSet::lastMethodReturned(Form& f) {
    if (f.isClosed()) release(closing_, f);
}

// Frees a form: off the list first, so that the methods' destructors, which may close other
// forms, find the lists whole.
void FormSet::release(std::vector<std::shared_ptr<Form>>& from, Form& f) {
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &f; });
    if (it == from.end()) return;
    std::shared_ptr<Form> dead = std::move(*it);
    from.erase(it);
    dead->dropModule();
}

void FormSet::closeAll() {
    // The methods go before the objects they refer to, for every form.
    for (auto& f : open_) f->markClosed();
    // Moved out so that a method's destructor that closes a form finds the lists empty.
    auto open = std::move(open_);
    auto closing = std::move(closing_);
    open_.clear();
    closing_.clear();
    for (auto& f : open) f->dropModule();
    for (auto& f : closing) f->dropModule();
}

RunningOn::RunningOn(Form& f) : f_(f) {
    f_.enterMethod();
}

RunningOn::~RunningOn() {
    // With two guards on a closed form, the first to end leaves the count at 1 and frees nothing.
    // The last one's call may free the form, so f_ must not be used after it.
    if (f_.leaveMethod()) f_.link_.lastMethodReturned(f_);
}

}  // namespace daypick::host
