// What a part of the host gives back for a request it may refuse: the value
// asked for, or a refusal with its reason. The status is the HTTP status the
// workbench's server answers it with; a command prints the reason.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace gaugehost {

struct Refusal {
    int Status = 0; // 0: no refusal
    std::string Reason;
};

inline Refusal BadRequest(std::string reason) { return {400, std::move(reason)}; }

template <typename T>
class Outcome {
public:
    Outcome(T value) : held_(std::in_place_index<0>, std::move(value)) {} // NOLINT: a value is a success
    Outcome(Refusal refusal)
        : held_(std::in_place_index<1>, std::move(refusal)) {} // NOLINT: so is a refusal its failure

    explicit operator bool() const { return held_.index() == 0; }
    T& operator*() { return std::get<0>(held_); }
    const T& operator*() const { return std::get<0>(held_); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }
    const Refusal& Refused() const { return std::get<1>(held_); }

private:
    std::variant<T, Refusal> held_;
};

// Done, or refused: for a request that gives back nothing else.
struct Done {};
using Completion = Outcome<Done>;

} // namespace gaugehost
