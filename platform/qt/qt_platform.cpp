// Qt backend: being written.
