/*
 * Forwards the toolkit's calls to the one Desktop it owns, which holds the windows and runs the
 * event loop. The desktop sits behind Impl, so users of the toolkit's header do not depend on its
 * type. Only end() does not forward: it leaves by an exception that carries the status.
 */
#include "services/forms/forms.h"

#include <utility>

#include "services/forms/desktop.h"

namespace krx::forms {

class Toolkit::Impl {
public:
    Impl(term::Backend& backend, dos::FileSystem& files) : desktop(backend, files) {}
    Desktop desktop;
};

Toolkit::Toolkit(term::Backend& backend, dos::FileSystem& files)
    : m_impl(std::make_unique<Impl>(backend, files)) {}

// Defined here because the unique_ptr can delete Impl only where its type is complete.
Toolkit::~Toolkit() = default;

void Toolkit::registerForm(FormModule& module) { m_impl->desktop.registerForm(module); }

Window& Toolkit::window(std::string_view name) { return m_impl->desktop.window(name); }

// Asks loadedWindow() and not window(), which would load the window just by asking.
bool Toolkit::loaded(std::string_view name) const { return m_impl->desktop.loadedWindow(name) != nullptr; }

void Toolkit::unload(std::string_view name) { m_impl->desktop.unload(name); }

Answer Toolkit::msgBox(std::string_view text, BoxStyle style, std::string_view title) {
    return m_impl->desktop.msgBox(text, style, title);
}

// Unwinds the running event procedure, destructors included; a procedure that catches everything
// must rethrow this or the program goes on.
void Toolkit::end(int status) { throw EndProgram{status}; }

void Toolkit::setWaitHooks(WaitHooks hooks) { m_impl->desktop.setWaitHooks(std::move(hooks)); }

void Toolkit::setWholeTerminal(bool on) { m_impl->desktop.setWholeTerminal(on); }

Rect Toolkit::screenArea() const { return m_impl->desktop.screenArea(); }

void Toolkit::showChanges() { m_impl->desktop.showChanges(); }

void Toolkit::releaseTerminal() { m_impl->desktop.releaseTerminal(); }

void Toolkit::clearScreen() { m_impl->desktop.screenCommand(term::ScreenCommand::Clear); }

void Toolkit::resetAttributes() { m_impl->desktop.screenCommand(term::ScreenCommand::ResetAttributes); }

int Toolkit::run(std::string_view startForm) { return m_impl->desktop.run(startForm); }

}  // namespace krx::forms
