// A GTK 2 program of its own with Vidmora's player view in its window: plays the file given on the
// command line, says when it starts and stops, and ends when the file has ended or the window is closed.
//   embed_example FILE
#include <gtk/gtk.h>

#include <cstdio>

#include <vidmora/player_widget.h>

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Embedded player");
  gtk_window_set_default_size(GTK_WINDOW(window), 480, 320);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  GtkWidget* box = gtk_vbox_new(FALSE, 4);
  gtk_container_add(GTK_CONTAINER(window), box);
  GtkWidget* label = gtk_label_new(argv[1]);
  gtk_box_pack_end(GTK_BOX(box), label, FALSE, FALSE, 0);

  int status = 0;
  {
    vidmora::PlayerWidget player;
    gtk_box_pack_start(GTK_BOX(box), player.Widget(), TRUE, TRUE, 0);
    player.OnPlay = [&] { std::printf("embed: playing, %.1f s long\n", player.Length()); };
    player.OnStop = [&] {
      std::printf("embed: stopped\n");
      gtk_main_quit();
    };
    gtk_widget_show_all(window);
    // The player draws into the widget's X window, which exists once the window is shown.
    while (gtk_events_pending()) gtk_main_iteration();
    try {
      player.Play(argv[1]);
      gtk_main();
    } catch (const vidmora::PlayerNotFound& e) {
      std::fprintf(stderr, "%s\n", e.what());
      status = 1;
    }
    std::fflush(stdout);
  }
  return status;
}
