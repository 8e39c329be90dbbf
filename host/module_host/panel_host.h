// A stand-in for the simulator's panel system: loads a real gauge module,
// offers it the host services, keeps variables, text buffers and the
// registered mouse table, and records everything the module asks for, so that
// tests can assert exact call sequences and tools can show the gauge.
//
// Every call into module code returns false if the module faulted, called a
// service the host does not offer, or wrote outside a text buffer; Failure()
// then says what happened.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frame/services.h"
#include "host/loader/loaded_module.h"
#include "host/module_host/record_check.h"
#include "host/module_host/service_answers.h"
#include "host/module_host/service_calls.h"

namespace gaugehost {

// The simulator's variables, each value's bits by id. The gauges of one panel
// share one set, as they share one simulator.
using SimVariables = std::map<uint32_t, uint64_t>;

class PanelHost {
public:
    // A host with variables of its own, or with a set it shares with others.
    explicit PanelHost(std::shared_ptr<SimVariables> variables = std::make_shared<SimVariables>());
    ~PanelHost();
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // Loads, checks and links a module, then selects its first gauge (or the
    // one named). False with `error` for a file that is not a usable module,
    // or whose gauge uses element kinds this host does not run (its records
    // are then read: Records() holds them).
    bool Load(const std::string& path, std::string& error, const std::string& gaugeName = "");
    // The gauge's face: the module mapped without running any of it, its
    // records checked as Load checks them, element kinds of every sort let
    // through. Nothing of the module is ever called (every call fails), so
    // what the host shows is the gauge as it stands at load. False with
    // `error` where even that cannot be read.
    bool LoadFace(const std::string& path, std::string& error, const std::string& gaugeName = "");
    // Loaded with LoadFace: a picture of the gauge, not the gauge running.
    bool FaceOnly() const { return faceOnly_ && gauge_ != nullptr; }

    const LoadedModule& Image() const { return *image_; }
    // Empty until a module's records pass their checks.
    const ModuleRecords& Records() const { return records_; }
    GaugeHeader& Gauge() const { return *gauge_; }
    StaticImageElement& Root() const;
    // The root's children in list order.
    std::vector<ElementHeader*> Children() const;

    // The module's own entry points.
    bool CallEntry(uint32_t reason);
    bool CallInit();
    bool CallDeinit();

    // The gauge routines.
    bool Query(uint32_t* result = nullptr);
    bool Install(uint32_t hostValue = 0);
    bool Initialize();
    bool Update();
    bool Generate(uint32_t hostValue = 0);
    bool Draw();
    bool Kill();

    // What the host does between install and kill: refresh each element's
    // bound variables and call its text or icon callback, in tree order.
    bool RefreshElements();
    bool CallText(StringElement& element, double hostValue, double* result = nullptr);
    bool CallIcon(IconElement& element, double* result = nullptr);
    bool CallHandler(const MouseRect& rect, uint32_t first = 0, uint32_t second = 0, uint32_t* result = nullptr);
    // A click at (x, y) in gauge pixels: the first child box of the
    // registered table that contains it calls its handler or sends its key
    // event. `hit` gets the record's index, or -1 where no box took it.
    bool Click(int x, int y, int* hit = nullptr);

    const std::string& Failure() const { return failure_; }

    void SetVar(uint32_t id, double value) { (*variables_)[id] = std::bit_cast<uint64_t>(value); }
    double Var(uint32_t id) const;
    const SimVariables& Variables() const { return *variables_; }

    const std::vector<ServiceCall>& Calls() const { return calls_; }
    const std::vector<KeyEvent>& KeyEvents() const { return keyEvents_; }
    void ClearRecords();

    // The text in an element's buffer ("" before install), and the last value
    // its icon callback returned.
    std::string Text(const StringElement& element) const;
    double IconValue(const IconElement& element) const;
    // The host record whose address went into the root's LoadedImage.
    const uint32_t* LoadedImageRecord() const { return loadedImage_; }
    const MouseRect* RegisteredMouseTable() const { return registeredTable_; }

    // Called by the service stand-ins; not for tests.
    uint32_t Serve(Slot slot, const std::vector<uint32_t>& args);
    HostServiceTable& ServiceTable() { return table_; }

private:
    struct TextBuffer {
        std::vector<uint8_t> Bytes; // as text_buffer_layout.h lays them out
    };

    // Checks the loaded image's records and selects the gauge.
    bool Link(std::string& error, const std::string& gaugeName);
    bool SelectGauge(std::string& error, const std::string& gaugeName);
    bool Guarded(const std::string& what, const std::function<void()>& call);
    bool GuardsIntact(std::string& which) const;
    void InstallBuffers();
    void ReleaseBuffers();
    void Refresh(ModuleVar& var);
    void Store(ModuleVar& var) const;

    std::unique_ptr<LoadedModule> image_;
    ModuleRecords records_;
    GaugeHeader* gauge_ = nullptr;
    bool faceOnly_ = false; // mapped without running: no call goes into it
    HostServiceTable table_{};
    std::string failure_;
    std::shared_ptr<SimVariables> variables_;
    std::vector<ServiceCall> calls_;
    std::vector<KeyEvent> keyEvents_;
    std::map<const StringElement*, TextBuffer> buffers_;
    std::map<const IconElement*, double> iconValues_;
    uint32_t loadedImage_[std::size(LoadedImageRecordWords)];
    const MouseRect* registeredTable_ = nullptr;
};

} // namespace gaugehost
