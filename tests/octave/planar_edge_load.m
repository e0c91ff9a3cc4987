function data = planar_edge_load(name, problem, X, on_edge, traction, pressure)
  % {input 6, input 7, load flags} of one element whose edges lying wholly on the line
  % on_edge(x, y) (true at each of the edge's nodes) carry, at each edge node, the traction
  % traction(x, y) (a row of two values) and the pressure pressure(x, y), in the layout of
  % the element: tractions from entry 0, pressures after them, temperatures (zero) last; no
  % volume forces.
  switch name
    case 't3p', edges = {[1 2], [2 3], [3 1]}; E1 = 12; total = 21;
    case 'q4p', edges = {[1 2], [2 3], [3 4], [4 1]}; E1 = 16; total = 28;
    case 't6p', edges = {[1 2 4], [2 3 5], [3 1 6]}; E1 = 18; total = 30 + 3 * (problem == 3);
    case 'q8p', edges = {[1 2 5], [2 3 6], [3 4 7], [4 1 8]}; E1 = 24; total = 36 + 8 * (problem == 3);
    case 'q5p', edges = {[1 2], [2 3], [3 4], [4 1]}; E1 = 16; total = 24;
  end
  ne = numel(edges); en = numel(edges{1});
  input6 = zeros(total, 1);
  flags = zeros(1, 2 * ne);
  for e = 1:ne
    nodes = edges{e};
    if ~all(arrayfun(@(k) on_edge(X(k, 1), X(k, 2)), nodes))
      continue;
    end
    flags([e, ne + e]) = 1;
    for k = 1:en
      x = X(nodes(k), 1); y = X(nodes(k), 2);
      input6(2 * (en * (e - 1) + k) - 1 + (0:1)) = traction(x, y);
      input6(E1 + en * (e - 1) + k) = pressure(x, y);
    end
  end
  data = {input6, zeros(2 * rows(X), 1), flags};
end
