/*
 * Checks a handler's shape against GLib's own description of the signal, then connects it.
 * CheckShape resolves the signal name on the instance's runtime type and queries its parameter
 * count and return type. When either differs, it throws Exception with both shapes spelled out.
 * Connect turns SignalOrder into G_CONNECT_AFTER or no flag.
 */
#include "toolkit/signal_connect.h"

#include "toolkit/component.h"

namespace toolkit::signal_detail {

namespace {

const char* AnswerName(GType answer) {
  if (answer == G_TYPE_NONE) return "nothing";
  if (answer == G_TYPE_BOOLEAN) return "a gboolean";
  if (answer == G_TYPE_STRING) return "a string";
  return g_type_name(answer);
}

}  // namespace

void CheckShape(gpointer instance, const char* signal, std::size_t arguments, GType answer) {
  const GType type = G_TYPE_FROM_INSTANCE(instance);
  guint id = 0;
  GQuark detail = 0;
  if (!g_signal_parse_name(signal, type, &id, &detail, FALSE))
    throw Exception(std::string(g_type_name(type)) + " has no signal \"" + signal + "\"");
  GSignalQuery query;
  g_signal_query(id, &query);
  // The answer's type may carry the flag that says its value needs no copy.
  const GType expected = query.return_type & ~G_SIGNAL_TYPE_STATIC_SCOPE;
  // n_params leaves out the instance and the user data, as kArguments does: "clicked" of a button
  // has 0.
  if (query.n_params != arguments || expected != answer)
    throw Exception("the handler of \"" + std::string(signal) + "\" of " + g_type_name(type) + " takes " +
                    std::to_string(arguments) + " arguments after the instance and answers " + AnswerName(answer) +
                    "; the signal passes " + std::to_string(query.n_params) + " and wants " + AnswerName(expected));
}

gulong Connect(gpointer instance, const char* signal, GCallback callback, gpointer data, GClosureNotify release,
               SignalOrder order) {
  return g_signal_connect_data(instance, signal, callback, data, release,
                               order == SignalOrder::AfterDefault ? G_CONNECT_AFTER : GConnectFlags(0));
}

}  // namespace toolkit::signal_detail
