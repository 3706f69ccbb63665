// command line lands next
