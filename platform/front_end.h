// The seam between the stand-in PC and whatever shows it to a person or a test.
#pragma once

namespace dos {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Present the console, then block until at least one key byte has been
    // queued with push_key. May end the program by throwing ProgramExit.
    virtual void wait_for_keys() = 0;

    // Byte 7 written to the console.
    virtual void beep() {}

    // A child program is about to own the terminal / has ended.
    virtual void suspend() {}
    virtual void resume() {}

    // The terminal that a child program is given while it runs, and that is
    // watched for a hang-up meanwhile; -1 when there is none.
    virtual int terminal() const { return -1; }

    // The program is ending; the screen is presented one last time.
    virtual void finish() {}
};

// The front end in use; none is attached at first.
FrontEnd* front_end();

// Attaches a front end for the lifetime of the scope.
class FrontEndScope {
public:
    explicit FrontEndScope(FrontEnd& front_end);
    ~FrontEndScope();
    FrontEndScope(const FrontEndScope&) = delete;
    FrontEndScope& operator=(const FrontEndScope&) = delete;

private:
    FrontEnd* previous_;
};

}  // namespace dos
