function ratio = plate_shell_square_plate(name, n)
  % Centre deflection of the simply supported unit square plate under a uniform load, as a
  % fraction of the Kirchhoff value 0.0040624 q a^4 / D, on an n-by-n grid: "dktp" with each
  % square cut along one diagonal, or "mitc4" (five DOFs per node). The supports hold w and the
  % rotation along the edge (for mitc4 the director increment moving points along the edge);
  % the membrane DOFs of the flat mitc4 plate are held everywhere.
  E = 1e6; nu = 0.3; h = 0.01; q = 1; D = E * h^3 / (12 * (1 - nu^2));
  [nodes, quads] = plate_shell_grid(n, n, 1, 1);
  N = rows(nodes); x = nodes(:, 1); y = nodes(:, 2); tol = 1e-12;
  ex = find(abs(x) < tol | abs(x - 1) < tol);
  ey = find(abs(y) < tol | abs(y - 1) < tol);
  centre = find(abs(x - 0.5) < tol & abs(y - 0.5) < tol);
  if strcmp(name, 'dktp')
    tri = [quads(:, [1 2 3]); quads(:, [1 3 4])];
    [K, F] = plate_shell_assemble('dktp', nodes, tri, 3, 'props', [1 1 E nu h], 'loads', q * ones(N, 1));
    % theta_x = dw/dy vanishes along x = 0, 1; theta_y = -dw/dx along y = 0, 1
    fixed = unique([3 * ex - 2; 3 * ex - 1; 3 * ey - 2; 3 * ey]);
    w = 3 * centre - 2;
  else
    [K, F] = plate_shell_assemble('mitc4', nodes, quads, 5, 'props', [1 1 E nu h h h h], ...
      'params', [0 0 5], 'loads', repmat([0 0 q 0 0], N, 1), 'directors', repmat([0 0 1], N, 1));
    % alpha moves points along y (V1), beta along -x (V2)
    fixed = unique([5 * (1:N)' - 4; 5 * (1:N)' - 3; 5 * ex - 2; 5 * ex - 1; 5 * ey - 2; 5 * ey]);
    w = 5 * centre - 2;
  end
  u = plate_shell_solve(K, F, fixed);
  ratio = u(w) / (0.0040624 * q / D);
end
