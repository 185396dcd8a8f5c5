// The GTK backend's message drain against a real X server: it dispatches
// what is waiting and returns as soon as nothing is, never waiting for more.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <memory>

#include "kit/backend.h"
#include "kit/definitions.h"

namespace kit {
namespace {

int g_dispatched = 0;

gboolean CountOnce(gpointer) {
  ++g_dispatched;
  return G_SOURCE_REMOVE;
}

TEST(GtkBackendDrain, DispatchesWhatIsWaitingAndReturnsAtOnceOnAnEmptyQueue) {
  alarm(20);  // a drain that waits for a new message would hang here
  std::unique_ptr<Backend> backend = MakeNativeBackend();
  WindowSpec spec;
  spec.name = "win1";
  spec.caption = "ORBENTA";
  spec.width = 200;
  spec.height = 100;
  const Handle window = backend->CreateMainWindow(spec);
  ASSERT_NE(window, 0u);
  backend->ShowWindow(window);
  backend->ProcessPendingMessages();
  EXPECT_FALSE(gtk_events_pending());

  g_dispatched = 0;
  g_idle_add(CountOnce, nullptr);
  g_idle_add(CountOnce, nullptr);
  backend->ProcessPendingMessages();
  EXPECT_EQ(g_dispatched, 2);
  EXPECT_FALSE(gtk_events_pending());

  for (int i = 0; i < 100; ++i) backend->ProcessPendingMessages();  // nothing waiting
  EXPECT_EQ(g_dispatched, 2);
  alarm(0);
}

}  // namespace
}  // namespace kit
