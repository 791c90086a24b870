-- A routine: what it writes cannot be told from the text.
SELECT pg_catalog.set_config('application_name', current_setting('application_name'), true)
