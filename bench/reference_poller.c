/* The smallest GTK 2 program that does what the player view must do while a clip plays: a 600x300
 * window with an event box and one label; it starts MPlayer with the same argument list as the
 * program, drawing into the event box, and polls it every 250 ms: "get_time_pos" at most every
 * 0.5 s, FIONREAD and read on both pipes, the text cut into lines, the label set to each position
 * answer. bench/overhead measures the program against it.
 *
 *   vidmora_reference_poller CLIP [FILTER]
 *
 * With FILTER ("name|pattern;pattern|name|..."), "open" first shows a file chooser with those entries
 * once, on the clip, and accepts it as a user does: the reference for what the chooser adds.
 *
 * It speaks the same remote-control protocol as vidmora_overhead_driver: "open", "pause" and "quit"
 * on standard input; "bench: ready|play|onplay|stop ..." lines on standard output. Paused, it sends
 * MPlayer no query, as the program does not. */
#define _GNU_SOURCE /* pipe2 */
#include <errno.h>
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <spawn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

typedef struct {
  const char* clip;
  const char* filter;
  int paused;
  GtkWidget* box;
  GtkWidget* label;
  pid_t child;
  int input, output, errors; /* our ends of MPlayer's standard streams */
  guint timer;
  gint64 last_poll;
  char command[256];
  size_t command_length;
} Poller;

static int64_t Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

/* Reads what the pipe holds and hands each line to `line`. */
static void ReadLines(Poller* p, int fd, void (*line)(Poller*, const char*)) {
  int available = 0;
  if (ioctl(fd, FIONREAD, &available) != 0 || available <= 0) return;
  char* text = g_malloc((gsize)available + 1);
  const ssize_t got = read(fd, text, (size_t)available);
  if (got > 0) {
    text[got] = '\0';
    char* start = text;
    for (char* c = text;; ++c) {
      if (*c == '\n' || *c == '\r' || *c == '\0') {
        const int end = *c == '\0';
        *c = '\0';
        if (c > start || !end) line(p, start);
        if (end) break;
        start = c + 1;
      }
    }
  }
  g_free(text);
}

static void Finish(Poller* p, int ask_to_quit) {
  if (p->timer) g_source_remove(p->timer);
  p->timer = 0;
  static const char quit[] = "quit\n";
  if (ask_to_quit && write(p->input, quit, sizeof quit - 1) < 0) perror("write");
  close(p->input);
  close(p->output);
  close(p->errors);
  int status;
  waitpid(p->child, &status, 0);
  p->child = 0;
  printf("bench: stop %lld\n", (long long)Now(CLOCK_REALTIME));
  fflush(stdout);
}

static int exited;

static void OutputLine(Poller* p, const char* line) {
  if (strncmp(line, "ANS_TIME_POSITION=", 18) == 0) {
    const double seconds = g_ascii_strtod(line + 18, NULL);
    const long ms = (long)(seconds * 1000.0 + 0.5);
    char text[32];
    snprintf(text, sizeof text, "%02ld:%02ld:%02ld,%03ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    gtk_label_set_text(GTK_LABEL(p->label), text);
  } else if (strcmp(line, "Starting playback...") == 0) {
    printf("bench: onplay %lld\n", (long long)Now(CLOCK_REALTIME));
    fflush(stdout);
  } else if (strncmp(line, "ID_EXIT=", 8) == 0) {
    exited = 1;
  }
}

static void ErrorLine(Poller* p, const char* line) {
  (void)p;
  (void)line;
}

static gboolean Tick(gpointer data) {
  Poller* p = data;
  const gint64 now = g_get_monotonic_time();
  if (now - p->last_poll > 500000 && !p->paused) {
    static const char query[] = "pausing_keep_force get_time_pos\n";
    if (write(p->input, query, sizeof query - 1) < 0 && errno != EAGAIN) perror("write");
    p->last_poll = now;
  }
  exited = 0;
  ReadLines(p, p->output, OutputLine);
  ReadLines(p, p->errors, ErrorLine);
  if (exited) {
    p->timer = 0;
    Finish(p, 0);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

/* Accepts the chooser once it shows the clip as chosen (it picks the file asynchronously). */
static gboolean AnswerChooser(gpointer data) {
  GtkWidget* dialog = data;
  Poller* p = g_object_get_data(G_OBJECT(dialog), "poller");
  gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
  const int ready = chosen && strcmp(chosen, p->clip) == 0;
  g_free(chosen);
  if (!ready) return G_SOURCE_CONTINUE;
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  return G_SOURCE_REMOVE;
}

static void Choose(Poller* p) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Open File", NULL, GTK_FILE_CHOOSER_ACTION_OPEN, GTK_STOCK_CANCEL,
                                                  GTK_RESPONSE_CANCEL, GTK_STOCK_OPEN, GTK_RESPONSE_ACCEPT, NULL);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), p->clip);
  gchar** parts = g_strsplit(p->filter, "|", -1);
  for (int i = 0; parts[i] && parts[i + 1]; i += 2) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, parts[i]);
    gchar** patterns = g_strsplit(parts[i + 1], ";", -1);
    for (int j = 0; patterns[j]; ++j) gtk_file_filter_add_pattern(filter, patterns[j]);
    g_strfreev(patterns);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  }
  g_strfreev(parts);
  g_object_set_data(G_OBJECT(dialog), "poller", p);
  g_timeout_add(20, AnswerChooser, dialog);
  if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) {
    fprintf(stderr, "the chooser was not accepted\n");
    exit(1);
  }
  gtk_widget_destroy(dialog);
}

static void Pause(Poller* p) {
  static const char pause[] = "pause\n";
  if (!p->child) return;
  if (write(p->input, pause, sizeof pause - 1) < 0) perror("write");
  p->paused = !p->paused;
}

static void Open(Poller* p) {
  if (p->child) return;
  if (p->filter) Choose(p);
  char volume[] = "150", xid[32];
  snprintf(xid, sizeof xid, "%lu", (unsigned long)GDK_WINDOW_XID(p->box->window));
  char* argv[] = {"mplayer", "-slave", "-quiet", "-identify", "-volume", volume, "-vf",          "screenshot",
                  "-wid",    xid,      "-vo",    "x11",       "-zoom",   "-fs",  (char*)p->clip, NULL};
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) {
    perror("pipe2");
    exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  /* SIGPIPE is ignored here (a write to an ended player must not kill us); the player gets it back. */
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int64_t before = Now(CLOCK_MONOTONIC), before_boot = Now(CLOCK_BOOTTIME);
  const int failed = posix_spawnp(&p->child, "mplayer", &actions, &attributes, argv, environ);
  const int64_t after = Now(CLOCK_MONOTONIC);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed) {
    fprintf(stderr, "cannot start mplayer: %s\n", strerror(failed));
    exit(1);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  p->input = in[1];
  p->output = out[0];
  p->errors = err[0];
  fcntl(p->input, F_SETFL, O_NONBLOCK);
  p->last_poll = 0;
  p->timer = g_timeout_add(250, Tick, p);
  printf("bench: play %lld %lld %lld %ld\n", (long long)before, (long long)after, (long long)before_boot,
         (long)p->child);
  fflush(stdout);
}

static gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer data) {
  (void)channel;
  (void)condition;
  Poller* p = data;
  char buffer[128];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] != '\n') {
      if (p->command_length + 1 < sizeof p->command) p->command[p->command_length++] = buffer[i];
      continue;
    }
    p->command[p->command_length] = '\0';
    p->command_length = 0;
    if (strcmp(p->command, "open") == 0) Open(p);
    if (strcmp(p->command, "pause") == 0) Pause(p);
    if (strcmp(p->command, "quit") == 0) {
      gtk_main_quit();
      return G_SOURCE_REMOVE;
    }
  }
  return G_SOURCE_CONTINUE;
}

static gboolean Ready(gpointer data) {
  (void)data;
  printf("bench: ready %ld\n", (long)getpid());
  fflush(stdout);
  return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s CLIP [FILTER]\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  signal(SIGPIPE, SIG_IGN);
  Poller p = {0};
  p.clip = argv[1];
  p.filter = argc > 2 ? argv[2] : NULL;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 600, 300);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  GtkWidget* column = gtk_vbox_new(FALSE, 0);
  p.box = gtk_event_box_new();
  p.label = gtk_label_new("00:00:00,000");
  gtk_box_pack_start(GTK_BOX(column), p.box, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), p.label, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);
  gtk_widget_show_all(window);
  gtk_widget_realize(p.box);

  GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
  g_io_add_watch(input, G_IO_IN | G_IO_HUP | G_IO_ERR, OnInput, &p);
  g_io_channel_unref(input);
  g_idle_add(Ready, NULL);
  gtk_main();
  if (p.child) Finish(&p, 1);
  return 0;
}
