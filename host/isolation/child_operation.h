// A job with types: a request in, a result out, each converted to and from
// JSON by the to_json and from_json beside its type.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "host/isolation/child_process.h"

namespace gaugehost {

template <class Request, class Result>
struct ChildOperation {
    const char* Name;
    Result (*Run)(const Request& request);
    bool Quiet = false; // as ChildJob's

    // As main lists it for the dispatch.
    ChildJob Job() const
    {
        return {Name,
                [run = Run](const nlohmann::json& request) { return nlohmann::json(run(request.get<Request>())); },
                Quiet};
    }
};

// "the child process answered malformed JSON: WHY", WHY escaped.
std::string MalformedAnswer(const std::exception& why);

// The result's JSON read as a Result; one that does not fit is a problem.
template <class Result>
ChildResult<Result> ResultAs(ChildResult<nlohmann::json> answer)
{
    ChildResult<Result> typed{
        .Value = {}, .Problem = std::move(answer.Problem), .RunningGauge = std::move(answer.RunningGauge)};
    if (!answer.Value) return typed;
    try {
        typed.Value = answer.Value->template get<Result>();
    } catch (const std::exception& why) {
        typed.Problem = MalformedAnswer(why);
    }
    return typed;
}

template <class Request, class Result>
ChildResult<Result> RunInChild(const ChildOperation<Request, Result>& operation, const Request& request,
                               double timeoutSeconds, const ChildEndRequest& endRequest = {},
                               const ChildPartHandler& onPart = {})
{
    return ResultAs<Result>(
        RunJobInChild(operation.Job(), nlohmann::json(request), timeoutSeconds, endRequest, onPart));
}

} // namespace gaugehost
