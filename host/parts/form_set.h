// The open forms and their lifetimes. A form lives while it is open, and after it closes for as
// long as a method runs on it: the last method to return frees it (its methods first, then
// its objects). Nothing else keeps a closed form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/form.h"

namespace daypick::host {

class FormLink;
class FormServices;

class FormSet {
  public:
    FormSet() = default;
    FormSet(const FormSet&) = delete;
    FormSet& operator=(const FormSet&) = delete;
    ~FormSet();

    // A new open form, the topmost.
    std::shared_ptr<Form> create(FormServices& host, FormLink& link, std::string moduleName);
    // The open forms, from the first opened to the topmost.
    const std::vector<std::shared_ptr<Form>>& open() const { return open_; }
    Form* active() const;
    Form* byId(std::uint64_t id) const;
    std::shared_ptr<Form> byTitle(std::string_view title) const;
    // Takes a closed form off the open ones; it is freed now unless a method runs on it.
    void closed(Form& f);
    // Called when the last method running on a closed form has returned.
    void lastMethodReturned(Form& f);
    // Closed forms that wait for their running methods to return.
    std::size_t closing() const { return closing_.size(); }
    // Closes every form and frees those no method runs on (the host's end).
    void closeAll();

  private:
    void release(std::vector<std::shared_ptr<Form>>& from, Form& f);

    std::vector<std::shared_ptr<Form>> open_;
    std::vector<std::shared_ptr<Form>> closing_;
    std::uint64_t nextId_ = 1;
};

// Counts a method as running on a form while it is in scope: a form closed meanwhile is freed
// when the last such scope ends. Also held by the host around any work on one form that
// calls methods, so a Form& stays good for that whole work.
class RunningOn {
  public:
    explicit RunningOn(Form& f);
    ~RunningOn();
    RunningOn(const RunningOn&) = delete;
    RunningOn& operator=(const RunningOn&) = delete;

  private:
    Form& f_;
};

}  // namespace daypick::host
